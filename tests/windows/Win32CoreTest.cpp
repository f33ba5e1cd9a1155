// Console test of the Win32 core, run under Wine (or on Windows). It prints one line per
// check and ends with "N passed, M failed"; the driver judges by that line, not by the exit
// code, since Wine can end with 0 when it could not run the program at all.
//
//   Win32CoreTest               run every check
//   Win32CoreTest hold NAME     child mode: take the named mutex, print the outcome, then
//                               keep the handle until standard input is closed
//   Win32CoreTest restart       request the restart for real; refuses to unless it runs under
//                               Wine (the driver runs it in a throwaway prefix in a PID
//                               namespace of its own)
#include "Win32Core.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const wchar_t kInstanceMutex[] = L"COMM-KQZ-APPS-DRIVER_INSTALLER";

int g_passed = 0;
int g_failed = 0;

void check(bool ok, const char *name, const std::string &detail = std::string())
{
    if (ok) {
        ++g_passed;
        std::printf("PASS %s\n", name);
    } else {
        ++g_failed;
        std::printf("FAIL %s%s%s\n", name, detail.empty() ? "" : ": ", detail.c_str());
    }
    std::fflush(stdout);
}

const char *outcomeName(win32core::MutexOutcome outcome)
{
    switch (outcome) {
    case win32core::MutexOutcome::Created:
        return "Created";
    case win32core::MutexOutcome::AlreadyExists:
        return "AlreadyExists";
    case win32core::MutexOutcome::Failed:
        return "Failed";
    }
    return "?";
}

std::string expected(const char *want, const std::string &got)
{
    return std::string("expected ") + want + ", got " + got;
}

// Notices a handle that a call leaves open. Wine reports no process handle count, so the
// watch also takes the value the next handle gets: handle slots are reused lowest first
// (Wine) or last freed first (Windows), so either way a handle left open moves it.
class HandleWatch
{
public:
    HandleWatch() : m_count(count()), m_next(nextHandle()) {}
    bool leftOpen() const { return count() != m_count || nextHandle() != m_next; }
    std::string describe() const
    {
        return "handle count " + std::to_string(m_count) + " -> " + std::to_string(count()) +
               ", next handle " + std::to_string(reinterpret_cast<uintptr_t>(m_next)) + " -> " +
               std::to_string(reinterpret_cast<uintptr_t>(nextHandle()));
    }

private:
    static DWORD count()
    {
        DWORD value = 0;
        GetProcessHandleCount(GetCurrentProcess(), &value);
        return value;
    }
    static HANDLE nextHandle()
    {
        HANDLE handle = nullptr;
        DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &handle, 0,
                        FALSE, DUPLICATE_SAME_ACCESS);
        CloseHandle(handle);
        return handle;
    }
    DWORD m_count;
    HANDLE m_next;
};

// --- child processes that hold the mutex ------------------------------------------------

// One instance: a child process of this program in "hold" mode. It reports its outcome on
// its standard output and keeps its handle until its standard input reaches its end.
struct Instance
{
    PROCESS_INFORMATION process = {};
    HANDLE input = nullptr;  // our end of the child's standard input
    HANDLE output = nullptr; // our end of the child's standard output
    std::string outcome;     // the line the child printed, or why there is none
};

bool makePipe(HANDLE *childEnd, HANDLE *ourEnd, bool childReads)
{
    SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    if (!CreatePipe(&read, &write, &inheritable, 0))
        return false;
    *childEnd = childReads ? read : write;
    *ourEnd = childReads ? write : read;
    // Only the child's end may be inherited, or a later child would keep this pipe open.
    SetHandleInformation(*ourEnd, HANDLE_FLAG_INHERIT, 0);
    return true;
}

std::string readLine(HANDLE from)
{
    std::string line;
    char c = 0;
    DWORD got = 0;
    while (ReadFile(from, &c, 1, &got, nullptr) && got == 1) {
        if (c == '\n')
            return line;
        if (c != '\r')
            line += c;
    }
    return line.empty() ? std::string("(no output: the child ended)") : line;
}

Instance startInstance(const wchar_t *mutexName)
{
    Instance instance;
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" hold " + mutexName;

    HANDLE childInput = nullptr;
    HANDLE childOutput = nullptr;
    if (!makePipe(&childInput, &instance.input, true) ||
        !makePipe(&childOutput, &instance.output, false)) {
        instance.outcome = "(could not make pipes)";
        return instance;
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childInput;
    startup.hStdOutput = childOutput;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    const BOOL started = CreateProcessW(self, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &instance.process);
    CloseHandle(childInput);
    CloseHandle(childOutput);
    instance.outcome = started ? readLine(instance.output) : "(could not start the child)";
    return instance;
}

// Ends the instance, normally (its input closes and it returns) or not (terminated), and
// waits until the process has gone, so that its handles are closed.
bool endInstance(Instance &instance, bool normally)
{
    if (instance.process.hProcess == nullptr)
        return false;
    if (normally)
        CloseHandle(instance.input);
    else
        TerminateProcess(instance.process.hProcess, 3);
    const bool ended = WaitForSingleObject(instance.process.hProcess, 30000) == WAIT_OBJECT_0;
    if (!normally)
        CloseHandle(instance.input);
    CloseHandle(instance.output);
    CloseHandle(instance.process.hThread);
    CloseHandle(instance.process.hProcess);
    instance.process = {};
    return ended;
}

int holdMutex(const wchar_t *name)
{
    std::printf("%s\n", outcomeName(win32core::createNamedMutex(name)));
    std::fflush(stdout);
    char buffer[64];
    DWORD got = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof(buffer), &got, nullptr) &&
           got > 0) {
    }
    return 0;
}

void testInstancesAcrossProcesses()
{
    Instance first = startInstance(kInstanceMutex);
    check(first.outcome == "Created", "first instance creates the mutex",
          expected("Created", first.outcome));

    Instance second = startInstance(kInstanceMutex);
    check(second.outcome == "AlreadyExists", "second instance finds it",
          expected("AlreadyExists", second.outcome));

    // The first one ends abnormally; the refused second one still holds its handle.
    check(endInstance(first, false), "first instance ends");
    Instance third = startInstance(kInstanceMutex);
    check(third.outcome == "AlreadyExists",
          "third instance is refused while the second one holds its handle",
          expected("AlreadyExists", third.outcome));
    check(endInstance(third, true), "third instance ends");
    check(endInstance(second, true), "second instance ends");

    Instance next = startInstance(kInstanceMutex);
    check(next.outcome == "Created", "once all have ended the next instance creates it again",
          expected("Created", next.outcome));
    check(endInstance(next, true), "that instance ends");
}

// --- the mutex in this process ----------------------------------------------------------

void testMutexInProcess()
{
    // A success must not be read as "already exists" from an error left by earlier calls.
    SetLastError(ERROR_ALREADY_EXISTS);
    const win32core::MutexOutcome fresh = win32core::createNamedMutex(L"KQZ-test-fresh-name");
    check(fresh == win32core::MutexOutcome::Created, "a stale last error does not refuse",
          expected("Created", outcomeName(fresh)));

    const win32core::MutexOutcome again = win32core::createNamedMutex(L"KQZ-test-fresh-name");
    check(again == win32core::MutexOutcome::AlreadyExists,
          "the name held by this process itself exists",
          expected("AlreadyExists", outcomeName(again)));

    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, L"KQZ-test-event-name");
    const win32core::MutexOutcome taken = win32core::createNamedMutex(L"KQZ-test-event-name");
    check(taken == win32core::MutexOutcome::Failed, "a name held by an event fails",
          expected("Failed", outcomeName(taken)));
    CloseHandle(event);

    const win32core::MutexOutcome bad = win32core::createNamedMutex(L"NoSuchNamespace\\KQZ");
    check(bad == win32core::MutexOutcome::Failed, "a name in a namespace that does not exist fails",
          expected("Failed", outcomeName(bad)));
}

// --- the privilege ----------------------------------------------------------------------

// The privileges of this process's token: name and whether it is enabled now.
struct HeldPrivilege
{
    std::wstring name;
    bool enabled;
};

std::vector<HeldPrivilege> tokenPrivileges()
{
    std::vector<HeldPrivilege> held;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return held;
    DWORD size = 0;
    GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size > 0 && GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size)) {
        const auto *privileges = reinterpret_cast<const TOKEN_PRIVILEGES *>(buffer.data());
        for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
            LUID luid = privileges->Privileges[i].Luid;
            wchar_t name[128] = {};
            DWORD length = 128;
            if (LookupPrivilegeNameW(nullptr, &luid, name, &length))
                held.push_back(
                    {name, (privileges->Privileges[i].Attributes & SE_PRIVILEGE_ENABLED) != 0});
        }
    }
    CloseHandle(token);
    return held;
}

const HeldPrivilege *findPrivilege(const std::vector<HeldPrivilege> &held, const wchar_t *name)
{
    for (const HeldPrivilege &privilege : held)
        if (privilege.name == name)
            return &privilege;
    return nullptr;
}

// The answer points into the list: a temporary list would be gone before it is read.
const HeldPrivilege *findPrivilege(std::vector<HeldPrivilege> &&, const wchar_t *) = delete;

std::string narrow(const std::wstring &text)
{
    return std::string(text.begin(), text.end());
}

void testPrivilege()
{
    // The watch must see a handle left open, or its verdicts below would prove nothing.
    {
        HandleWatch watch;
        HANDLE token = nullptr;
        OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token);
        check(watch.leftOpen(), "the handle watch sees an open token handle", watch.describe());
        CloseHandle(token);
        check(!watch.leftOpen(), "the handle watch sees it closed again", watch.describe());
    }

    const std::vector<HeldPrivilege> before = tokenPrivileges();
    const HeldPrivilege *shutdown = findPrivilege(before, win32core::kShutdownPrivilege);
    check(shutdown != nullptr, "the token holds the shutdown privilege");
    if (shutdown != nullptr && shutdown->enabled)
        std::printf("note: the shutdown privilege was enabled before the call\n");

    // Start from the error that a lacking privilege leaves: success must clear it.
    SetLastError(ERROR_NOT_ALL_ASSIGNED);
    HandleWatch enabling;
    const bool enabled = win32core::enableTokenPrivilege(win32core::kShutdownPrivilege);
    check(enabled, "enabling the shutdown privilege answers true");
    check(!enabling.leftOpen(), "no handle is left open after enabling it", enabling.describe());
    const std::vector<HeldPrivilege> after = tokenPrivileges();
    const HeldPrivilege *now = findPrivilege(after, win32core::kShutdownPrivilege);
    check(now != nullptr && now->enabled, "the token has the shutdown privilege enabled");

    // A privilege that exists on the system but that this token does not hold: the
    // adjustment succeeds and only the last error tells.
    const wchar_t *candidates[] = {L"SeCreateTokenPrivilege",
                                   L"SeTcbPrivilege",
                                   L"SeAssignPrimaryTokenPrivilege",
                                   L"SeLockMemoryPrivilege",
                                   L"SeMachineAccountPrivilege",
                                   L"SeTrustedCredManAccessPrivilege",
                                   L"SeRelabelPrivilege",
                                   L"SeEnableDelegationPrivilege"};
    const wchar_t *lacking = nullptr;
    for (const wchar_t *candidate : candidates) {
        LUID luid;
        if (LookupPrivilegeValueW(nullptr, candidate, &luid) && !findPrivilege(before, candidate)) {
            lacking = candidate;
            break;
        }
    }
    check(lacking != nullptr, "the token lacks some known privilege");
    if (lacking != nullptr) {
        HandleWatch asking;
        const bool answer = win32core::enableTokenPrivilege(lacking);
        check(!answer, "a privilege the token lacks answers false", "asked for " + narrow(lacking));
        check(!asking.leftOpen(), "no handle is left open after a lacking privilege",
              asking.describe());
    }

    HandleWatch looking;
    const bool unknown = win32core::enableTokenPrivilege(L"SeNoSuchPrivilege");
    check(!unknown, "an unknown privilege name answers false");
    check(!looking.leftOpen(), "no handle is left open after an unknown name", looking.describe());
}

// --- the registry test that guards the package key ---------------------------------------

void testRegistryKeyExists()
{
    const wchar_t *testKey = L"Software\\KQZ-test\\KQZ_Chipset_Drivers";
    HKEY created = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, testKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created,
                    nullptr);
    RegCloseKey(created);

    struct Row
    {
        const char *name;
        const wchar_t *key;
        bool exists;
    };
    const Row rows[] = {
        {"an existing key", L"HKEY_CURRENT_USER\\Software\\KQZ-test\\KQZ_Chipset_Drivers", true},
        {"an existing key, short hive name", L"HKCU\\Software\\KQZ-test\\KQZ_Chipset_Drivers",
         true},
        {"an existing key, leading backslash", L"\\HKEY_CURRENT_USER\\Software\\KQZ-test", true},
        {"a machine key", L"HKEY_LOCAL_MACHINE\\SOFTWARE", true},
        {"a hive alone", L"HKEY_LOCAL_MACHINE", true},
        {"a missing package key", L"HKEY_LOCAL_MACHINE\\SOFTWARE\\KQZ\\KQZ_Chipset_Drivers", false},
        {"a missing key under an existing one", L"HKCU\\Software\\KQZ-test\\Missing", false},
        {"no hive", L"SOFTWARE\\KQZ", false},
        {"a hive name run on", L"HKEY_CURRENT_USERX\\Software", false},
        {"a short hive name run on, the rest an existing key",
         L"HKCUXSoftware\\KQZ-test\\KQZ_Chipset_Drivers", false},
        {"empty text", L"", false},
    };
    for (const Row &row : rows) {
        HandleWatch watch;
        const bool exists = win32core::registryKeyExists(row.key);
        check(exists == row.exists, (std::string("registry: ") + row.name).c_str(),
              exists ? "answered true" : "answered false");
        check(!watch.leftOpen(),
              (std::string("registry: no handle is left open, ") + row.name).c_str(),
              watch.describe());
    }

    HKEY probe = nullptr;
    const bool leftBehind = RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\KQZ-test\\Missing", 0,
                                          KEY_READ, &probe) == ERROR_SUCCESS;
    if (leftBehind)
        RegCloseKey(probe);
    check(!leftBehind, "registry: looking for a missing key does not create it");
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\KQZ-test");
}

// Values in the settings class's data-stream form are known before the class decodes them,
// whatever registry type carries them, and so are numbers that the class would read past; any
// other value, and a missing one, is left to it.
void testRegistryValueReadsAsMissing()
{
    const wchar_t *testKey = L"Software\\KQZ-test\\KQZ_Chipset_Drivers";
    const wchar_t *productKey = L"HKEY_CURRENT_USER\\Software\\KQZ-test\\KQZ_Chipset_Drivers";
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, testKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        check(false, "data stream: the test key can be made");
        return;
    }

    struct Row
    {
        const char *name;
        DWORD type;
        std::wstring data; // written with its terminating NUL where the type has one
        bool stream;
    };
    const std::wstring binaryStream(L"@Variant(\0\0\0G\x7f\xff\xff\xff)", 18);
    const Row rows[] = {
        {"a text", REG_SZ, std::wstring(L"KQZ_RAID,RAIDMORVO", 19), false},
        {"a text in the variant form", REG_SZ, std::wstring(L"@Variant(x)", 12), true},
        {"a text in the date form", REG_SZ, std::wstring(L"@DateTime(x)", 13), true},
        {"an expandable text in the variant form", REG_EXPAND_SZ,
         std::wstring(L"@Variant(x)", 12), true},
        {"the form after a NUL of a text", REG_SZ, std::wstring(L"KQZ\0@Variant(x)", 16), false},
        {"the form escaped", REG_SZ, std::wstring(L"@@Variant(x)", 13), false},
        {"the form inside a text", REG_SZ, std::wstring(L"KQZ @Variant(x)", 16), false},
        {"the form in a later multi-string item", REG_MULTI_SZ,
         std::wstring(L"KQZ_RAID\0@Variant(x)\0", 22), true},
        {"the form after an empty multi-string item", REG_MULTI_SZ,
         std::wstring(L"KQZ_RAID\0\0@Variant(x)\0", 23), false},
        {"binary data in the variant form", REG_BINARY, binaryStream, true},
        {"untyped data in the variant form", REG_NONE, binaryStream, true},
        {"binary text", REG_BINARY, std::wstring(L"KQZ_RAID", 8), false},
        {"binary data too short for the form", REG_BINARY, std::wstring(L"@Variant", 8), false},
    };
    for (const Row &row : rows) {
        const DWORD bytes = DWORD(row.data.size() * sizeof(wchar_t));
        RegSetValueExW(key, L"DeployedFeatures", 0, row.type,
                       reinterpret_cast<const BYTE *>(row.data.data()), bytes);
        HandleWatch watch;
        const bool stream = win32core::registryValueReadsAsMissing(productKey, L"DeployedFeatures");
        check(stream == row.stream, (std::string("data stream: ") + row.name).c_str(),
              stream ? "answered true" : "answered false");
        check(!watch.leftOpen(),
              (std::string("data stream: no handle is left open, ") + row.name).c_str(),
              watch.describe());
    }
    // The settings class copies 4 bytes of a DWORD and 8 of a QWORD, whatever the data's size.
    struct NumberRow
    {
        const char *name;
        DWORD type;
        DWORD bytes;
        bool missing;
    };
    const NumberRow numberRows[] = {
        {"a DWORD", REG_DWORD, 4, false},
        {"a big-endian DWORD", REG_DWORD_BIG_ENDIAN, 4, false},
        {"a QWORD", REG_QWORD, 8, false},
        {"a DWORD of one byte", REG_DWORD, 1, true},
        {"a DWORD of no bytes", REG_DWORD, 0, true},
        {"a DWORD of eight bytes", REG_DWORD, 8, true},
        {"a big-endian DWORD of two bytes", REG_DWORD_BIG_ENDIAN, 2, true},
        {"a QWORD of four bytes", REG_QWORD, 4, true},
        {"a QWORD of one byte", REG_QWORD, 1, true},
        {"a QWORD of no bytes", REG_QWORD, 0, true},
        {"a QWORD of twelve bytes", REG_QWORD, 12, true},
        {"a big-endian DWORD of eight bytes", REG_DWORD_BIG_ENDIAN, 8, true},
    };
    const unsigned char numberBytes[12] = {1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0};
    for (const NumberRow &row : numberRows) {
        RegSetValueExW(key, L"InstallationPath", 0, row.type, numberBytes, row.bytes);
        const bool missing =
            win32core::registryValueReadsAsMissing(productKey, L"InstallationPath");
        check(missing == row.missing, (std::string("number: ") + row.name).c_str(),
              missing ? "answered true" : "answered false");
    }
    RegDeleteValueW(key, L"InstallationPath");
    RegSetValueExW(key, L"DeployedFeatures", 0, REG_BINARY,
                   reinterpret_cast<const BYTE *>(binaryStream.data()),
                   DWORD(binaryStream.size() * sizeof(wchar_t)));
    check(win32core::registryValueReadsAsMissing(productKey, L"deployedfeatures"),
          "data stream: a value name in other letters is the same value");
    // Binary data need not be whole UTF-16 units: the last byte alone still has to fit the
    // buffer, or the value would be asked for again and again.
    RegSetValueExW(key, L"DeployedFeatures", 0, REG_BINARY,
                   reinterpret_cast<const BYTE *>(binaryStream.data()), 19);
    check(win32core::registryValueReadsAsMissing(productKey, L"DeployedFeatures"),
          "data stream: binary data of an odd length in the variant form");
    check(!win32core::registryValueReadsAsMissing(productKey, L"InstallationPath"),
          "data stream: a missing value is none");
    check(!win32core::registryValueReadsAsMissing(L"HKEY_CURRENT_USER\\Software\\KQZ-test\\Missing",
                                                  L"DeployedFeatures"),
          "data stream: a missing key is none");
    RegCloseKey(key);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\KQZ-test");
}

// The product is 32-bit and picks the "WOW6432Node" key on a 64-bit machine. What a 32-bit
// package installer writes under "SOFTWARE" lands there; the product's own 32-bit view must
// find it at that literal path (not redirected a second time), and a 64-bit build finds it in
// its view at the same path. Here the 32-bit view is asked for explicitly.
void testPackageKeyViews()
{
    const wchar_t *written = L"SOFTWARE\\KQZ-test-view\\KQZ_Chipset_Drivers";
    const wchar_t *literal = L"SOFTWARE\\WOW6432Node\\KQZ-test-view\\KQZ_Chipset_Drivers";
    HKEY key = nullptr;
    const LONG created = RegCreateKeyExW(HKEY_LOCAL_MACHINE, written, 0, nullptr, 0,
                                         KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &key, nullptr);
    check(created == ERROR_SUCCESS, "registry view: a 32-bit installer writes its key",
          "error " + std::to_string(created));
    if (created != ERROR_SUCCESS)
        return;
    RegCloseKey(key);

    auto opens = [](const wchar_t *path, REGSAM view) {
        HKEY handle = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ | view, &handle) != ERROR_SUCCESS)
            return false;
        RegCloseKey(handle);
        return true;
    };
    check(opens(literal, KEY_WOW64_32KEY),
          "registry view: a 32-bit process finds it at the WOW6432Node path");
    check(opens(literal, KEY_WOW64_64KEY),
          "registry view: a 64-bit process finds it at the WOW6432Node path");
    check(!opens(written, KEY_WOW64_64KEY),
          "registry view: it is not in the 64-bit view's own SOFTWARE");
    check(win32core::registryKeyExists(
              L"HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\KQZ-test-view\\KQZ_Chipset_Drivers"),
          "registry view: the key test finds it at the path the product uses");
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\WOW6432Node\\KQZ-test-view");
}

// --- the restart request -----------------------------------------------------------------

// The values the product passes, spelt as the Windows headers name them.
static_assert((EWX_REBOOT | EWX_RESTARTAPPS) == 0x42, "restart flags");
static_assert((SHTDN_REASON_MAJOR_OTHER | SHTDN_REASON_MINOR_RECONFIG) == 0x4, "restart reason");

bool runningUnderWine()
{
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

int requestRestart()
{
    if (!runningUnderWine()) {
        std::printf("refusing to restart a real machine\n0 passed, 1 failed\n");
        return 1;
    }
    check(win32core::enableTokenPrivilege(win32core::kShutdownPrivilege),
          "restart: the shutdown privilege is enabled first");
    const bool accepted = win32core::exitWindows(0x42, 0x4);
    check(accepted, "restart: the request is accepted",
          "last error " + std::to_string(GetLastError()));
    check(true, "restart: the call returned to its caller");
    std::printf("%d passed, %d failed\n", g_passed, g_failed);
    return g_failed == 0 ? 0 : 1;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc == 3 && std::wcscmp(argv[1], L"hold") == 0)
        return holdMutex(argv[2]);
    if (argc == 2 && std::wcscmp(argv[1], L"restart") == 0)
        return requestRestart();

    testInstancesAcrossProcesses();
    testMutexInProcess();
    testPrivilege();
    testRegistryKeyExists();
    testRegistryValueReadsAsMissing();
    testPackageKeyViews();

    std::printf("%d passed, %d failed\n", g_passed, g_failed);
    return g_failed == 0 ? 0 : 1;
}
