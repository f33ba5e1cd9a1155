// The stand-in for the programs that the front end starts on a Windows machine (or under
// Wine), built as a 32-bit Windows program like the package's own installer. One binary,
// copied to the package program's place ("..\Packages\KQZ_Chipset_Drivers.exe" beside the
// front end's folder), to the extract-only program's place and, where a case wants to see
// the Windows Installer's command line, over "C:\Windows\System32\MsiExec.exe". What it
// does follows from its command line, read by the system's own rules (CommandLineToArgvW):
//
//   every call        appends one JSON line {"event": "start", ...} to
//                     <records>\calls.jsonl: its own path, the raw command line
//                     (GetCommandLineW), that line as CommandLineToArgvW reads it, the
//                     current folder, whether it runs as a 32-bit process on 64-bit Windows,
//                     where its standard output goes, its parent; and {"event": "end", ...}
//                     with its exit code when it ends by itself
//   "/x TARGET"       waits, then removes "RAIDMORVO" from "DeployedFeatures"; the target is
//                     one product name, whatever words it holds
//   "EXTRACTONLY=1"   waits STANDIN_SECONDS, then ends with 0
//   "SETKQZ_RAID=YES", "SETRAIDMORVO=YES" (inside one "/v ..." argument or on their own)
//                     waits, then adds the ticked features to "DeployedFeatures" (one text,
//                     "KQZ_RAID" first, joined by ",") and sets "InstallationPath"
//   anything else     ends with 0 at once
//
// The package key is written where the package's 32-bit installer writes it: its own
// registry view of HKLM\SOFTWARE\KQZ\KQZ_Chipset_Drivers, which 64-bit Windows redirects to
// WOW6432Node. "iamlaunchedfrom" is left as it is.
//
// Per case, from the environment (the front end passes its own on):
//   STANDIN_RECORDS    the records folder (default C:\KQZ\records, created on demand)
//   STANDIN_SECONDS    how long the work takes (default 2, fractions allowed)
//   STANDIN_UNTIL      a file's path: the work takes until that file exists (over
//                      STANDIN_SECONDS)
//   STANDIN_RESULT     "fail": end with STANDIN_EXIT_CODE (default 1603), nothing written;
//                      "restart": the work done, end with 3010 (a restart is needed);
//                      "crash": an access violation once the time has passed;
//                      "hang": never ends
// It writes nothing to its standard streams: the extract-only run outlives the front end.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <shellapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const wchar_t kPackageKey[] = L"SOFTWARE\\KQZ\\KQZ_Chipset_Drivers";
const wchar_t kDriverFeature[] = L"KQZ_RAID";
const wchar_t kUtilityFeature[] = L"RAIDMORVO";
const wchar_t kInstallationPath[] = L"C:\\KQZ\\KQZ_Chipset_Drivers";
constexpr DWORD kInstallFailure = 1603;        // ERROR_INSTALL_FAILURE
constexpr DWORD kRestartRequired = 3010;       // ERROR_SUCCESS_REBOOT_REQUIRED
constexpr DWORD kInvalidCommandLine = 1639;    // ERROR_INVALID_COMMAND_LINE

std::wstring environment(const wchar_t *name)
{
    wchar_t buffer[32768];
    const DWORD length = GetEnvironmentVariableW(name, buffer, 32768);
    if (length == 0 || length >= 32768)
        return std::wstring();
    return std::wstring(buffer, length);
}

std::string utf8(const std::wstring &text)
{
    if (text.empty())
        return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string result(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), &result[0], size, nullptr,
                        nullptr);
    return result;
}

std::string json(const std::wstring &text)
{
    std::string out = "\"";
    for (unsigned char c : utf8(text)) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += char(c);
            }
        }
    }
    return out + "\"";
}

std::string json(const std::vector<std::wstring> &list)
{
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i)
        out += (i ? ", " : "") + json(list[i]);
    return out + "]";
}

unsigned long long nowMs()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER value;
    value.LowPart = now.dwLowDateTime;
    value.HighPart = now.dwHighDateTime;
    // 100 ns ticks since 1601 to milliseconds since 1970, the clock the tests read.
    return (value.QuadPart - 116444736000000000ULL) / 10000ULL;
}

std::wstring recordsFolder()
{
    std::wstring folder = environment(L"STANDIN_RECORDS");
    if (folder.empty())
        folder = L"C:\\KQZ\\records";
    return folder;
}

// One line at a time under an exclusive lock: the extraction and an install may write at once.
void appendRecord(const std::string &line)
{
    const std::wstring folder = recordsFolder();
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring path = folder + L"\\calls.jsonl";
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 200 && file == INVALID_HANDLE_VALUE; ++attempt) {
        file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            Sleep(10);
    }
    if (file == INVALID_HANDLE_VALUE)
        return;
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr);
    CloseHandle(file);
}

std::vector<std::wstring> argvOf(const wchar_t *commandLine)
{
    std::vector<std::wstring> result;
    int count = 0;
    wchar_t **argv = CommandLineToArgvW(commandLine, &count);
    if (argv == nullptr)
        return result;
    for (int i = 0; i < count; ++i)
        result.emplace_back(argv[i]);
    LocalFree(argv);
    return result;
}

const char *outputKind()
{
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE)
        return "none";
    switch (GetFileType(output)) {
    case FILE_TYPE_CHAR:
        return "char";
    case FILE_TYPE_DISK:
        return "disk";
    case FILE_TYPE_PIPE:
        return "pipe";
    default:
        return "unknown";
    }
}

DWORD parentProcessId()
{
    const DWORD self = GetCurrentProcessId();
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    DWORD parent = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == self) {
            parent = entry.th32ParentProcessID;
            break;
        }
    }
    CloseHandle(snapshot);
    return parent;
}

void recordStart(const std::vector<std::wstring> &argv)
{
    wchar_t own[MAX_PATH * 4] = {};
    GetModuleFileNameW(nullptr, own, MAX_PATH * 4);
    wchar_t folder[MAX_PATH * 4] = {};
    GetCurrentDirectoryW(MAX_PATH * 4, folder);
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);

    std::string line = "{\"event\": \"start\"";
    line += ", \"pid\": " + std::to_string(GetCurrentProcessId());
    line += ", \"parent\": " + std::to_string(parentProcessId());
    line += ", \"time\": " + std::to_string(nowMs());
    line += ", \"program\": " + json(std::wstring(own));
    line += ", \"commandLine\": " + json(std::wstring(GetCommandLineW()));
    line += ", \"argv\": " + json(argv);
    line += ", \"cwd\": " + json(std::wstring(folder));
    line += std::string(", \"wow64\": ") + (wow64 ? "true" : "false");
    line += std::string(", \"stdout\": \"") + outputKind() + "\"";
    line += ", \"result\": " + json(environment(L"STANDIN_RESULT"));
    line += "}";
    appendRecord(line);
}

[[noreturn]] void finish(DWORD code)
{
    appendRecord("{\"event\": \"end\", \"pid\": " + std::to_string(GetCurrentProcessId()) +
                 ", \"time\": " + std::to_string(nowMs()) +
                 ", \"exitCode\": " + std::to_string(code) + "}");
    ExitProcess(code);
}

void waitTheWorkTime()
{
    // A case that must act while the work runs holds it for as long as it needs, instead of
    // racing a fixed time on a busy machine.
    const std::wstring until = environment(L"STANDIN_UNTIL");
    if (!until.empty()) {
        while (GetFileAttributesW(until.c_str()) == INVALID_FILE_ATTRIBUTES)
            Sleep(50);
        return;
    }
    const std::wstring text = environment(L"STANDIN_SECONDS");
    double seconds = text.empty() ? 2.0 : std::wcstod(text.c_str(), nullptr);
    if (seconds < 0)
        seconds = 0;
    Sleep(DWORD(seconds * 1000));
}

// The outcome STANDIN_RESULT asks for, once the work's time has passed. Returns only when the
// work is to be done.
void failIfAsked()
{
    const std::wstring result = environment(L"STANDIN_RESULT");
    if (result == L"hang") {
        for (;;)
            Sleep(INFINITE);
    }
    waitTheWorkTime();
    if (result == L"crash") {
        volatile int *nowhere = nullptr;
        *nowhere = 1;
    }
    if (result == L"fail") {
        const std::wstring code = environment(L"STANDIN_EXIT_CODE");
        finish(code.empty() ? kInstallFailure : DWORD(std::wcstoul(code.c_str(), nullptr, 10)));
    }
}

// The code to end with once the work is done.
DWORD whenDone(DWORD code)
{
    return code == 0 && environment(L"STANDIN_RESULT") == L"restart" ? kRestartRequired : code;
}

std::vector<std::wstring> words(const std::vector<std::wstring> &args)
{
    std::vector<std::wstring> result;
    for (const std::wstring &arg : args) {
        size_t start = 0;
        while (start <= arg.size()) {
            const size_t blank = arg.find(L' ', start);
            const size_t end = blank == std::wstring::npos ? arg.size() : blank;
            if (end > start)
                result.push_back(arg.substr(start, end - start));
            start = end + 1;
        }
    }
    return result;
}

bool contains(const std::vector<std::wstring> &list, const wchar_t *word)
{
    for (const std::wstring &item : list)
        if (item == word)
            return true;
    return false;
}

std::wstring readText(HKEY key, const wchar_t *name)
{
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return std::wstring();
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE *>(&text[0]),
                         &size) != ERROR_SUCCESS)
        return std::wstring();
    text.resize(wcsnlen(text.c_str(), text.size()));
    return text;
}

bool writeText(HKEY key, const wchar_t *name, const std::wstring &text)
{
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                          DWORD((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

// "DeployedFeatures" as the package keeps it: names joined by ",".
bool hasFeature(const std::wstring &features, const wchar_t *name)
{
    size_t start = 0;
    while (start <= features.size()) {
        const size_t comma = features.find(L',', start);
        const size_t end = comma == std::wstring::npos ? features.size() : comma;
        if (_wcsicmp(features.substr(start, end - start).c_str(), name) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

std::wstring featureText(bool driver, bool utility)
{
    std::wstring text;
    if (driver)
        text = kDriverFeature;
    if (utility)
        text += std::wstring(text.empty() ? L"" : L",") + kUtilityFeature;
    return text;
}

DWORD install(bool driver, bool utility)
{
    failIfAsked();
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPackageKey, 0, nullptr, 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return kInstallFailure;
    const std::wstring before = readText(key, L"DeployedFeatures");
    const bool ok =
        writeText(key, L"DeployedFeatures",
                  featureText(driver || hasFeature(before, kDriverFeature),
                              utility || hasFeature(before, kUtilityFeature))) &&
        writeText(key, L"InstallationPath", kInstallationPath);
    RegCloseKey(key);
    return ok ? 0 : kInstallFailure;
}

DWORD removeUtility()
{
    failIfAsked();
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPackageKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                      &key) != ERROR_SUCCESS)
        return 0; // nothing installed, nothing to remove
    const std::wstring before = readText(key, L"DeployedFeatures");
    bool ok = true;
    if (hasFeature(before, kUtilityFeature))
        ok = writeText(key, L"DeployedFeatures",
                       featureText(hasFeature(before, kDriverFeature), false));
    RegCloseKey(key);
    return ok ? 0 : kInstallFailure;
}

} // namespace

int main()
{
    const std::vector<std::wstring> argv = argvOf(GetCommandLineW());
    recordStart(argv);

    const std::vector<std::wstring> args(argv.size() > 1 ? argv.begin() + 1 : argv.end(),
                                         argv.end());
    const std::vector<std::wstring> all = words(args);

    // A removal first: its target came from the front end's own command line and is one product
    // name, whatever words it holds.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == L"/x" || args[i] == L"/X") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                finish(kInvalidCommandLine);
            finish(whenDone(removeUtility()));
        }
    }
    if (contains(all, L"EXTRACTONLY=1")) {
        waitTheWorkTime();
        finish(0);
    }
    const bool driver = contains(all, L"SETKQZ_RAID=YES");
    const bool utility = contains(all, L"SETRAIDMORVO=YES");
    if (driver || utility)
        finish(whenDone(install(driver, utility)));
    finish(0);
}
