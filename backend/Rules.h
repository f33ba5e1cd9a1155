#pragma once

// Every decision of the backend as a pure function over plain values. The slots of
// CustomSettings only gather their inputs (the argument list, registry values, members) and
// call these, so the rules can be tested table by table without a process or a registry.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace rules {

// Fixed texts shared by the backend, the simulated machine and the tests.
inline const QString kMsiExecPath = QStringLiteral("C:\\Windows\\System32\\MsiExec.exe");
inline const QString kMsiDatabase = QStringLiteral("C:\\KQZ\\KQZ_Chipset_Drivers\\KQZ_Chipset_Drivers.msi");
inline const QString kExtractProgram =
    QStringLiteral("C:\\KQZ\\ChipsetDriversExtract\\MSIFiles\\Packages\\KQZ_Chipset_Drivers.exe");
inline const QString kPackageKey64 =
    QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\KQZ\\KQZ_Chipset_Drivers");
inline const QString kPackageKey32 = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\KQZ\\KQZ_Chipset_Drivers");
inline const QString kSingleInstanceMutex = QStringLiteral("COMM-KQZ-APPS-DRIVER_INSTALLER");
constexpr int kStartTimeoutMs = 30000;
constexpr unsigned int kRestartFlags = 0x42;  // EWX_REBOOT | EWX_RESTARTAPPS
constexpr unsigned int kRestartReason = 0x4;  // SHTDN_REASON_MAJOR_OTHER | SHTDN_REASON_MINOR_RECONFIG

// --- command line (element 0 is the program path; switches match whole elements, case-sensitive)

// True when element 1 is "/U".
bool isUninstallMode(const QStringList &args);
// Element 2 in uninstall mode; empty when "/U" stands alone. Never reads past the list.
QString uninstallTarget(const QStringList &args);
// Whether the launch offers the component whose switch is command at position.
bool offersComponent(const QStringList &args, int position, const QString &command);
// True when element 1 is "/SET_RAIDNVME".
bool upgradeQuery(const QStringList &args);

struct StorageMode
{
    bool nvme = false;
    bool sata = false;
};
// Applies the storage-mode switch (element 3 of a 4-element list) to mode; any other count
// leaves it untouched, and a 4-element list whose element 3 is neither switch clears both.
StorageMode applyStorageSwitch(const QStringList &args, StorageMode mode);

// --- install command

// The property text handed to the package program after "/v", or to the Windows Installer;
// empty when nothing is ticked.
QString installProperties(bool driverTicked, bool utilityTicked, StorageMode mode,
                          bool packageInstalled);
// The package route's arguments for a property text: "/S", "/v <text>", "/clone_wait".
QStringList packageRouteArguments(const QString &properties);
// The Windows Installer route's whole command as one string, always built from the bare program.
QString msiInstallCommandLine(const QString &msiExecPath, const QString &properties);
// The quoted path of the package program, from the application directory ("/" separators).
QString packageExePath(const QString &applicationDirPath);
// Whether the uninstall target can reach the Windows Installer as the one argument it came as.
// The Windows Installer reads its command line by rules of its own: every '"' opens or closes
// a quoted part and nothing escapes one, so a target holding a quote would arrive cut into
// several arguments, options among them, in an elevated process. No product code or Windows
// path holds a quote or a control character (C0, DEL or C1); such a target, like an empty one,
// is refused.
bool isPassableUninstallTarget(const QString &target);

// Whether a child's exit code says that its work was done, by the Windows Installer's codes,
// which the package program (it hands its "/v" properties to the Windows Installer) ends with
// too: 0, and 1641 and 3010 (done, a restart started or still needed). Any other code (1602
// cancelled, 1603 failed, 1618 another installation under way, ...) says it was not.
bool isSuccessExitCode(int exitCode);

// --- registry and system

// The package key for the CPU architecture the system reports.
QString packageKeyFor(const QString &cpuArchitecture);
// A registry value as text: a list is joined with "," up to its first empty element (where a
// multi-string ends), a number becomes its unsigned decimal text, anything missing is empty.
QString registryValueToText(const QVariant &value);
// Whether a feature name occurs in "DeployedFeatures" (plain substring, case ignored).
bool hasFeature(const QString &deployedFeatures, const QString &featureName);
// Whether "iamlaunchedfrom" selects the Windows Installer route.
bool isMsiRoute(const QString &launchedFrom);
// True on the older Windows generations (7 and Vista).
bool isOlderWindows(const QString &productVersion);
// The address of the driver installer's log for a system root (may be empty).
QString logFileAddress(const QString &systemRoot);

} // namespace rules
