/*
 * Turns argument lists, registry values and tick states into answers, paths and command text,
 * keeping no state between calls. The install text is built in two steps: installProperties writes
 * the properties, then packageRouteArguments or msiInstallCommandLine wraps them for the chosen
 * route. Empty properties mean that nothing was ticked, and both routes then add no arguments.
 * Switches are compared only after the list's length is checked, so a short list simply does not
 * match.
 */
#include "Rules.h"

namespace rules {

namespace {

// Whether element index of the argument list is text; false when the list is too short.
bool elementIs(const QStringList &args, int index, const QString &text)
{
    return index >= 0 && index < args.size() && args.at(index) == text;
}

} // namespace

bool isUninstallMode(const QStringList &args)
{
    return elementIs(args, 1, QStringLiteral("/U"));
}

QString uninstallTarget(const QStringList &args)
{
    // value(2) gives empty text for a list of only two elements, where at(2) would be out of
    // range.
    return isUninstallMode(args) ? args.value(2) : QString();
}

bool offersComponent(const QStringList &args, int position, const QString &command)
{
    const int n = args.size();
    bool answer = false;
    if (n >= 2)
        answer = elementIs(args, 1, command);
    // With three or four elements, the answer for the given position replaces the one for element
    // 1. For example {program, "/A", "/B"} with position 2 offers "/B" but no longer "/A".
    if (n == 3 || n == 4)
        answer = elementIs(args, position, command);
    return answer;
}

bool upgradeQuery(const QStringList &args)
{
    return elementIs(args, 1, QStringLiteral("/SET_RAIDNVME"));
}

StorageMode applyStorageSwitch(const QStringList &args, StorageMode mode)
{
    if (args.size() != 4)
        return mode;
    // A matching switch sets its own flag and keeps the other as passed in, so applying the same
    // list again changes nothing.
    if (args.at(3) == QLatin1String("/SET_RAIDNVME"))
        mode.nvme = true;
    else if (args.at(3) == QLatin1String("/SET_RAIDSATA"))
        mode.sata = true;
    else
        mode = StorageMode{};
    return mode;
}

QString installProperties(bool driverTicked, bool utilityTicked, StorageMode mode,
                          bool packageInstalled)
{
    if (!driverTicked && !utilityTicked)
        return QString();

    QStringList items{QStringLiteral("QTLAUNCH=1")};
    if (driverTicked)
        items << QStringLiteral("SETKQZ_RAID=YES");
    if (utilityTicked)
        items << QStringLiteral("SETRAIDMORVO=YES");
    const bool storageSet = mode.nvme || mode.sata;
    if (driverTicked && storageSet)
        items << (mode.nvme ? QStringLiteral("SET_RAIDNVME=YES") : QStringLiteral("SET_RAIDSATA=YES"));
    // An installed package gets an explicit feature list when the driver is unticked or a storage
    // mode is set. With both boxes ticked and nvme set, the text ends in "SET_RAIDNVME=YES
    // ADDLOCAL=KQZ_RAID,RAIDMORVO /qr"; with the driver ticked and no mode, ADDLOCAL is left out.
    if (packageInstalled && (!driverTicked || storageSet)) {
        QStringList features;
        if (driverTicked)
            features << QStringLiteral("KQZ_RAID");
        if (utilityTicked)
            features << QStringLiteral("RAIDMORVO");
        items << QStringLiteral("ADDLOCAL=") + features.join(QLatin1Char(','));
    }
    items << QStringLiteral("/qr");
    return items.join(QLatin1Char(' '));
}

QStringList packageRouteArguments(const QString &properties)
{
    if (properties.isEmpty())
        return {};
    // The properties share one list element with "/v ", so their spaces do not split them into
    // separate arguments.
    return {QStringLiteral("/S"), QStringLiteral("/v ") + properties, QStringLiteral("/clone_wait")};
}

QString msiInstallCommandLine(const QString &msiExecPath, const QString &properties)
{
    if (properties.isEmpty())
        return msiExecPath;
    // toInvokeExeForInstall splits this string at spaces, so the unquoted paths in it must contain
    // none.
    return msiExecPath + QStringLiteral(" /i ") + kMsiDatabase + QLatin1Char(' ') + properties;
}

QString packageExePath(const QString &applicationDirPath)
{
    QString path = QLatin1Char('"') + applicationDirPath;
    // "C:/App" becomes "C:\App\..\Packages\KQZ_Chipset_Drivers.exe", with the quotes as part of
    // the returned text.
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return path + QStringLiteral("\\..\\Packages\\KQZ_Chipset_Drivers.exe\"");
}

bool isPassableUninstallTarget(const QString &target)
{
    if (target.isEmpty())
        return false;
    for (const QChar c : target) {
        if (c == QLatin1Char('"') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool isSuccessExitCode(int exitCode)
{
    return exitCode == 0 || exitCode == 1641 || exitCode == 3010;
}

QString packageKeyFor(const QString &cpuArchitecture)
{
    return cpuArchitecture == QLatin1String("x86_64") ? kPackageKey64 : kPackageKey32;
}

QString registryValueToText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    // A multi-string ends at its first empty string: the toolkit stops there on Windows, and a
    // list of the simulated machine stops there too.
    if (value.type() == QVariant::StringList || value.type() == QVariant::List) {
        QStringList parts;
        for (const QVariant &item : value.toList()) {
            // Items follow the same conversion as single values, so {"A", "B", "", "C"} gives
            // "A,B".
            const QString part = registryValueToText(item);
            if (part.isEmpty())
                break;
            parts << part;
        }
        return parts.join(QLatin1Char(','));
    }
    // Registry numbers are unsigned; the toolkit hands a REG_DWORD over as a signed int and a
    // REG_QWORD as a signed 64-bit number.
    if (value.type() == QVariant::Int)
        return QString::number(quint32(value.toInt()));
    // The cast keeps the bits and drops the sign: -1 reads as 18446744073709551615.
    if (value.type() == QVariant::LongLong)
        return QString::number(quint64(value.toLongLong()));
    if (value.type() == QVariant::ByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

bool hasFeature(const QString &deployedFeatures, const QString &featureName)
{
    return deployedFeatures.contains(featureName, Qt::CaseInsensitive);
}

bool isMsiRoute(const QString &launchedFrom)
{
    return launchedFrom.contains(QStringLiteral("C:\\KQZ"), Qt::CaseInsensitive);
}

bool isOlderWindows(const QString &productVersion)
{
    // A bare "7" must match the whole text, since a search for that digit would also find it
    // inside other versions; "7sp1" is caught by the second test.
    return productVersion.compare(QLatin1String("7"), Qt::CaseInsensitive) == 0
           || productVersion.contains(QLatin1String("7SP"), Qt::CaseInsensitive)
           || productVersion.contains(QLatin1String("vista"), Qt::CaseInsensitive);
}

QString logFileAddress(const QString &systemRoot)
{
    QString root = systemRoot;
    root.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QStringLiteral("file:///") + root + QStringLiteral("/DPINST.LOG");
}

} // namespace rules
