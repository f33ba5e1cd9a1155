// The Win32 side of the toolkit lockdown (see Win32Lockdown.h).
#include "Win32Lockdown.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdlib>
#include <cstring>

// Older SDK headers declare these only for Windows 8 and later; the values are fixed.
#ifndef LOAD_LIBRARY_SEARCH_APPLICATION_DIR
#define LOAD_LIBRARY_SEARCH_APPLICATION_DIR 0x00000200
#endif
#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

namespace win32lockdown {

bool restrictLibrarySearch()
{
    // An empty folder, not none: it takes the current folder out of the search order that
    // Windows 7 without the update uses, and out of the order that LoadLibraryEx still uses
    // for LOAD_WITH_ALTERED_SEARCH_PATH. Children started from here inherit that; the
    // libraries of a program are in its own folder, which stays first for it.
    SetDllDirectoryW(L"");

    // Looked up rather than imported, so that a Windows 7 without KB2533623 still starts.
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI *)(DWORD);
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    if (kernel32 == nullptr)
        return false;
    const auto setDefaultDllDirectories = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(kernel32, "SetDefaultDllDirectories")));
    if (setDefaultDllDirectories == nullptr)
        return false;
    // The program's folder holds the toolkit and the runtime that every plugin needs;
    // everything else a library may need is the system's.
    return setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_APPLICATION_DIR |
                                    LOAD_LIBRARY_SEARCH_SYSTEM32) != FALSE;
}

std::wstring programFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, &path[0], DWORD(path.size()));
        if (length == 0)
            return std::wstring();
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        // Truncated: GetModuleFileNameW fills the buffer and says nothing else.
        path.resize(path.size() * 2);
    }
    const std::wstring::size_type separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

namespace {

// The same test the toolkit makes (qcoreapplication.cpp, isArgvModified): does this vector
// hold what the C runtime split the command line into?
bool matchesRuntimeArguments(int argc, char **argv)
{
    if (__argc != argc || __argv == nullptr)
        return false;
    for (int i = 0; i < argc; ++i) {
        if (argv[i] != __argv[i] && std::strcmp(argv[i], __argv[i]) != 0)
            return false;
    }
    return true;
}

// Matches none of the toolkit's switches: they all start with '-'.
char g_neutralElement[] = "";

} // namespace

ToolkitArguments::ToolkitArguments(int argc, char **argv) : m_argc(argc), m_real(argv, argv + argc)
{
    m_handedOver.reserve(std::size_t(argc) + 1);
    for (int i = 0; i < argc; ++i)
        m_handedOver.push_back(i == 0 ? argv[0] : g_neutralElement);
    m_handedOver.push_back(nullptr);

    if (matchesRuntimeArguments(argc, argv)) {
        m_runtimeArgv = __argv;
        __argv = m_handedOver.data();
        m_lent = true;
    }
}

ToolkitArguments::~ToolkitArguments()
{
    restore();
}

void ToolkitArguments::restore()
{
    if (m_lent) {
        __argv = m_runtimeArgv;
        m_lent = false;
    }
    // The toolkit took nothing out (no element matched a switch), so every place is still
    // where it was.
    for (std::size_t i = 0; i < m_real.size(); ++i)
        m_handedOver[i] = m_real[i];
}

} // namespace win32lockdown
