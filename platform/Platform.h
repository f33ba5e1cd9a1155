#pragma once

// The only door to the operating system. One implementation per OS, chosen by the build:
// windows/ holds the real Win32 code, sim/ the simulated Windows machine that every
// non-Windows build (the demo and all tests) runs on.

#include <QString>
#include <QtCore/qnamespace.h>
#include <QVariant>

namespace platform {

enum class MutexResult
{
    Created,       // this process is the first to hold the name
    AlreadyExists, // some other process (a running or a refused instance) holds the name
    Failed         // the name could not be created; start-up treats this as Created
};

// Creates (or opens) the named single-instance mutex with initial ownership requested and
// keeps the handle for the life of the process; it is never released by the program.
MutexResult acquireSingleInstanceMutex(const QString &name);

// Enables "SeShutdownPrivilege" on the process token. True only when the privilege is now
// enabled; every failure, including a token that lacks the privilege, answers false.
bool enableShutdownPrivilege();

// Asks Windows to restart (ExitWindowsEx). Returns at once; true when the request was accepted.
bool requestRestart(unsigned int flags, unsigned int reason);

// One value of a registry key, written as QSettings takes it on Windows
// ("HKEY_LOCAL_MACHINE\\SOFTWARE\\..."). Value names match in any letter case, as the
// registry's do. A missing key or value reads as an invalid QVariant.
QVariant readRegistryValue(const QString &key, const QString &name);

// The operating system's product version and CPU architecture, as QSysInfo reports them.
QString productVersion();
QString cpuArchitecture();

// The program path that QProcess is handed for a Windows program path. Unchanged on Windows.
QString programPathToStart(const QString &program);

// Process-wide set-up that must run once, after the application object exists (the
// simulated machine installs its desktop URL handlers here). Does nothing on Windows.
void initialise();

// How the toolkit rounds the screen's scale factor; asked before the application object exists.
// Windows offers its scales in steps of 25 %, each of which the window follows exactly.
Qt::HighDpiScaleFactorRoundingPolicy scaleFactorRounding();

} // namespace platform
