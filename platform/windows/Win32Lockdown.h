#pragma once

// The Win32 side of the toolkit lockdown (ToolkitLockdownWindows.cpp), free of the toolkit so
// that the console tests of tests/wine/hardening build and run exactly this code. The program
// runs elevated: whatever a library search or the toolkit's own start-up can be made to pick
// up from a folder that an unprivileged user writes runs with the administrator's rights.

#include <string>
#include <vector>

namespace win32lockdown {

// From here on the loader looks for a library named without a folder, and for every library
// that another one needs, only in the program's own folder and in System32: never in the
// current folder, in the folders of PATH or in the folder of the library that needs it. A
// library named with its full path is still loaded from there. True when the system offers
// the restriction and took it (Windows 8 and later, and Windows 7 with KB2533623); the
// current folder is dropped from the older search order in any case.
bool restrictLibrarySearch();

// The folder of the running executable, as Windows reports it, without a trailing separator
// ("C:\\KQZ\\Bin"). Empty when it cannot be read.
std::wstring programFolder();

// The argument vector that the toolkit's application object is built with, so that the
// toolkit acts on none of its own switches while QCoreApplication::arguments() still answers
// the whole command line.
//
// The toolkit reads its switches ("-platformpluginpath", "-style", ...) from the vector it is
// given, and on Windows answers arguments() from GetCommandLineW() as long as that vector
// matches the C runtime's __argc/__argv and the toolkit took nothing out of it. So the vector
// handed over keeps argv[0] and replaces every other element by an empty text, which no
// switch matches and which the toolkit therefore leaves alone; for the time the application
// object is being built, __argv is that very vector. When argv did not match __argv in the
// first place (the runtime split the command line otherwise than the toolkit's WinMain), the
// toolkit answers arguments() from its vector instead, which restore() fills with the real
// elements again: either way arguments() is what it was, with the toolkit's switches kept.
class ToolkitArguments
{
public:
    ToolkitArguments(int argc, char **argv);
    ~ToolkitArguments();
    ToolkitArguments(const ToolkitArguments &) = delete;
    ToolkitArguments &operator=(const ToolkitArguments &) = delete;

    // What the application object is built with; both must live as long as it does.
    int &argc() { return m_argc; }
    char **argv() { return m_handedOver.data(); }

    // Right after the application object exists: the real elements back in place, __argv
    // the runtime's own again.
    void restore();

private:
    int m_argc;
    std::vector<char *> m_real;
    std::vector<char *> m_handedOver;
    char **m_runtimeArgv = nullptr;
    bool m_lent = false;
};

} // namespace win32lockdown
