// The planted library's one act: when Windows maps it into a process, it writes
// "<its own path>.loaded" holding that process's command line. A test that finds the marker
// knows the program ran code from the folder the library was planted in.
#include "Planted.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

namespace {

void leaveMarker(HINSTANCE self)
{
    std::wstring path(MAX_PATH * 4, L'\0');
    const DWORD length = GetModuleFileNameW(self, &path[0], DWORD(path.size()));
    if (length == 0 || length >= path.size())
        return;
    path.resize(length);
    path += L".loaded";
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const wchar_t *commandLine = GetCommandLineW();
    DWORD written = 0;
    WriteFile(file, commandLine, DWORD(wcslen(commandLine) * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        leaveMarker(self);
    return TRUE;
}

// What QLibrary("qttestability") looks for once it has loaded the library.
extern "C" __declspec(dllexport) void qt_testability_init() {}
