// Console test of the library search that the program's start-up narrows
// (win32lockdown::restrictLibrarySearch, the shipping code), run under Wine.
//
//   LibrarySearchTest open FOLDER        without the restriction: every planted library loads
//                                        (the control that shows the test can see a load)
//   LibrarySearchTest restricted FOLDER  with it: none does, the program's own and the
//                                        system's still do
//
// FOLDER holds "current\incwd.dll", "path\inpath.dll" and "plugin\dep-cwd.dll" and
// "plugin\dep-path.dll", which need incwd.dll and inpath.dll. The test makes "current" its
// current folder and puts "path" first on PATH, as a user may for a program he starts. The
// program's own folder holds "own.dll". One line per check, then "N passed, M failed".
#include "Win32Lockdown.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

int g_passed = 0;
int g_failed = 0;

void check(bool ok, const char *name, const std::string &detail = std::string())
{
    ++(ok ? g_passed : g_failed);
    std::printf("%s %s%s%s\n", ok ? "PASS" : "FAIL", name, detail.empty() ? "" : ": ",
                detail.c_str());
    std::fflush(stdout);
}

// Whether the library loads; it is released again, so that the next check starts afresh.
bool loads(const std::wstring &name, DWORD *error)
{
    SetLastError(ERROR_SUCCESS);
    const HMODULE module = LoadLibraryW(name.c_str());
    *error = GetLastError();
    if (module == nullptr)
        return false;
    FreeLibrary(module);
    return true;
}

std::string describe(bool loaded, DWORD error)
{
    return loaded ? "loaded" : "not loaded (error " + std::to_string(error) + ")";
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 3) {
        std::printf("usage: LibrarySearchTest open|restricted FOLDER\n");
        return 2;
    }
    const bool restricted = std::wstring(argv[1]) == L"restricted";
    const std::wstring folder = argv[2];

    SetCurrentDirectoryW((folder + L"\\current").c_str());
    std::wstring path(32767, L'\0');
    path.resize(GetEnvironmentVariableW(L"PATH", &path[0], DWORD(path.size())));
    SetEnvironmentVariableW(L"PATH", (folder + L"\\path;" + path).c_str());

    if (restricted)
        check(win32lockdown::restrictLibrarySearch(), "the restriction is taken");

    struct Planted
    {
        const char *name;
        std::wstring library;
    };
    const Planted planted[] = {
        {"a library named alone, in the current folder", L"incwd.dll"},
        {"a library named alone, in a folder of PATH", L"inpath.dll"},
        {"a plugin by its full path that needs a library in the current folder",
         folder + L"\\plugin\\dep-cwd.dll"},
        {"a plugin by its full path that needs a library in a folder of PATH",
         folder + L"\\plugin\\dep-path.dll"},
    };
    for (const Planted &p : planted) {
        DWORD error = 0;
        const bool loaded = loads(p.library, &error);
        check(loaded != restricted, p.name, describe(loaded, error));
    }

    // What the program needs keeps loading: its own folder's libraries and the system's.
    for (const wchar_t *name : {L"own.dll", L"user32.dll", L"uxtheme.dll"}) {
        DWORD error = 0;
        const bool loaded = loads(name, &error);
        char label[64];
        std::snprintf(label, sizeof label, "%ls still loads", name);
        check(loaded, label, describe(loaded, error));
    }

    std::printf("%d passed, %d failed\n", g_passed, g_failed);
    return g_failed == 0 ? 0 : 1;
}
