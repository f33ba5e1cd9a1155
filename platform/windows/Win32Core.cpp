// The Win32 core of the platform layer (see Win32Core.h).
#include "Win32Core.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cwchar>

namespace win32core {

namespace {

// The single-instance mutex: held for the life of the process, closed only by the system
// when the process ends, so that the name exists exactly as long as an instance runs.
HANDLE g_namedMutex = nullptr;

// The one-entry privilege set that AdjustTokenPrivileges is handed, with its length.
static_assert(sizeof(TOKEN_PRIVILEGES) == 16, "one LUID_AND_ATTRIBUTES entry");

} // namespace

MutexOutcome createNamedMutex(const wchar_t *name)
{
    // A success does not always clear the thread's last error: start from a clean one so
    // that only this call can report ERROR_ALREADY_EXISTS.
    SetLastError(ERROR_SUCCESS);
    HANDLE handle = CreateMutexW(nullptr, TRUE, name);
    const DWORD error = GetLastError();
    if (handle == nullptr)
        return MutexOutcome::Failed;
    g_namedMutex = handle;
    return error == ERROR_ALREADY_EXISTS ? MutexOutcome::AlreadyExists : MutexOutcome::Created;
}

bool enableTokenPrivilege(const wchar_t *privilegeName)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token))
        return false;

    bool enabled = false;
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (LookupPrivilegeValueW(nullptr, privilegeName, &privileges.Privileges[0].Luid)) {
        SetLastError(ERROR_SUCCESS);
        if (AdjustTokenPrivileges(token, FALSE, &privileges, sizeof(privileges), nullptr,
                                  nullptr)) {
            // Success of the call only means the request was well formed; a privilege that
            // the token does not hold shows up here as ERROR_NOT_ALL_ASSIGNED.
            enabled = GetLastError() == ERROR_SUCCESS;
        }
    }
    CloseHandle(token);
    return enabled;
}

bool exitWindows(unsigned int flags, unsigned int reason)
{
    return ExitWindowsEx(flags, reason) != FALSE;
}

bool registryKeyExists(const wchar_t *key)
{
    struct Hive
    {
        const wchar_t *name;
        HKEY handle;
    };
    // The spellings that the toolkit's settings class accepts in front of a key path.
    static const Hive hives[] = {
        {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {L"HKCU", HKEY_CURRENT_USER},
        {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {L"HKLM", HKEY_LOCAL_MACHINE},
        {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
        {L"HKCR", HKEY_CLASSES_ROOT},
        {L"HKEY_USERS", HKEY_USERS},
        {L"HKU", HKEY_USERS},
    };

    if (key == nullptr)
        return false;
    if (*key == L'\\')
        ++key;
    for (const Hive &hive : hives) {
        const size_t length = std::wcslen(hive.name);
        if (std::wcsncmp(key, hive.name, length) != 0)
            continue;
        const wchar_t *rest = key + length;
        if (*rest == L'\0')
            return true;
        if (*rest != L'\\')
            continue;
        HKEY handle = nullptr;
        if (RegOpenKeyExW(hive.handle, rest + 1, 0, KEY_READ, &handle) != ERROR_SUCCESS)
            return false;
        RegCloseKey(handle);
        return true;
    }
    return false;
}

} // namespace win32core
