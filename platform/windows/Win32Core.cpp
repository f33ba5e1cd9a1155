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
#include <vector>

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

namespace {

// Opens a key written as the toolkit's settings class takes it, for reading, in the process's
// default registry view. A key that names a hive alone is that hive's own handle, which is
// not to be closed.
bool openKeyForReading(const wchar_t *key, HKEY *handle, bool *mustClose)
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
        if (*rest == L'\0') {
            *handle = hive.handle;
            *mustClose = false;
            return true;
        }
        if (*rest != L'\\')
            continue;
        *mustClose = true;
        return RegOpenKeyExW(hive.handle, rest + 1, 0, KEY_READ, handle) == ERROR_SUCCESS;
    }
    return false;
}

bool startsWithDataStreamForm(const wchar_t *text, size_t length)
{
    static const wchar_t *const forms[] = {L"@Variant(", L"@DateTime("};
    for (const wchar_t *form : forms) {
        const size_t formLength = std::wcslen(form);
        if (length >= formLength && std::wmemcmp(text, form, formLength) == 0)
            return true;
    }
    return false;
}

} // namespace

bool registryKeyExists(const wchar_t *key)
{
    HKEY handle = nullptr;
    bool mustClose = false;
    if (!openKeyForReading(key, &handle, &mustClose))
        return false;
    if (mustClose)
        RegCloseKey(handle);
    return true;
}

bool registryValueReadsAsMissing(const wchar_t *key, const wchar_t *name)
{
    HKEY handle = nullptr;
    bool mustClose = false;
    if (!openKeyForReading(key, &handle, &mustClose))
        return false;
    DWORD type = REG_NONE;
    DWORD size = 0;
    std::vector<wchar_t> data;
    LONG result = RegQueryValueExW(handle, name, nullptr, &type, nullptr, &size);
    // The value may grow between the two calls; ask again with the size it has then.
    while (result == ERROR_SUCCESS || result == ERROR_MORE_DATA) {
        data.assign(size / sizeof(wchar_t) + 1, L'\0');
        DWORD got = DWORD(data.size() * sizeof(wchar_t));
        result = RegQueryValueExW(handle, name, nullptr, &type,
                                  reinterpret_cast<BYTE *>(data.data()), &got);
        size = got;
        if (result == ERROR_SUCCESS)
            break;
    }
    if (mustClose)
        RegCloseKey(handle);
    if (result != ERROR_SUCCESS)
        return false;

    // Read as the settings class reads each type: a text up to its first NUL, a multi-string
    // item by item up to its first empty one, binary data as UTF-16 text, a number as its
    // type's 4 or 8 bytes.
    const wchar_t *text = data.data();
    const size_t units = size / sizeof(wchar_t);
    const auto textLength = [&](size_t from) {
        size_t end = from;
        while (end < units && text[end] != L'\0')
            ++end;
        return end - from;
    };
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
        return startsWithDataStreamForm(text, textLength(0));
    case REG_MULTI_SZ:
        for (size_t from = 0; from < units && text[from] != L'\0';) {
            const size_t length = textLength(from);
            if (startsWithDataStreamForm(text + from, length))
                return true;
            from += length + 1;
        }
        return false;
    case REG_BINARY:
    case REG_NONE:
        return startsWithDataStreamForm(text, units);
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN:
        return size != 4;
    case REG_QWORD:
        return size != 8;
    default:
        return false;
    }
}

} // namespace win32core
