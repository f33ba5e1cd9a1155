#pragma once

// The Win32 calls of the platform layer, kept free of the toolkit so that the code that ships
// is the code that the MinGW-w64 build of tests/windows/ runs under Wine. Wide-character
// texts throughout; the toolkit wrapper (PlatformWindows.cpp) only converts strings.

namespace win32core {

enum class MutexOutcome
{
    Created,       // no object of this name existed: this process is the first to hold it
    AlreadyExists, // some process holds a handle to a mutex of this name (owner or not)
    Failed         // no handle: the name is unusable, or an object of another type holds it
};

// CreateMutexW with default security and initial ownership requested, the last error read
// right after the call. The handle is kept until the process ends and never released.
MutexOutcome createNamedMutex(const wchar_t *name);

constexpr const wchar_t *kShutdownPrivilege = L"SeShutdownPrivilege";

// Enables one privilege on the process token (opened with TOKEN_ADJUST_PRIVILEGES only).
// True only when the privilege is enabled now: a token that does not hold it at all makes
// AdjustTokenPrivileges succeed with ERROR_NOT_ALL_ASSIGNED, and that answers false. The
// token handle is closed before the call returns, on every path.
bool enableTokenPrivilege(const wchar_t *privilegeName);

// ExitWindowsEx(flags, reason), not forced. True when Windows accepted the request; the
// shutdown then proceeds on its own while the caller goes on.
bool exitWindows(unsigned int flags, unsigned int reason);

// True when the key, written as the toolkit's settings class takes it
// ("HKEY_LOCAL_MACHINE\\SOFTWARE\\..." or "HKLM\\..."), exists and opens for reading in the
// process's default registry view. Creates nothing.
bool registryKeyExists(const wchar_t *key);

// True when the value of that key must read as missing rather than be handed to the toolkit's
// settings class: a value in that class's data-stream form ("@Variant(" or "@DateTime(" at the
// start of a text, of an item of a multi-string, or of binary data taken as UTF-16 text), which
// the class would decode into an object of any type the program knows; or a number whose data is
// not of its type's size (a DWORD of other than 4 bytes, a QWORD of other than 8), which the
// class would copy from beyond the value's data. False for any other value, and a missing one.
bool registryValueReadsAsMissing(const wchar_t *key, const wchar_t *name);

} // namespace win32core
