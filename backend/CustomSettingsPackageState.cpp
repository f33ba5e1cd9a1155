// What this launch offers and what the package key says is installed.
#include "CustomSettings.h"
#include "Platform.h"
#include "Rules.h"

#include <QCoreApplication>

namespace {

// Every registry read goes through the one package key, chosen by the machine's architecture
// and opened afresh at each call. Missing key or value reads as empty text.
QString packageValue(const QString &name)
{
    return rules::registryValueToText(
        platform::readRegistryValue(rules::packageKeyFor(platform::cpuArchitecture()), name));
}

} // namespace

bool CustomSettings::toDisplaySupportedDrivers(int c_iPosition, QString c_strCommand)
{
    cmdlineforNVME();
    return rules::offersComponent(QCoreApplication::arguments(), c_iPosition, c_strCommand);
}

bool CustomSettings::isDriverInstalled()
{
    return !packageValue(QStringLiteral("InstallationPath")).isEmpty();
}

bool CustomSettings::isDriverInstalled(QString strDriverName)
{
    return rules::hasFeature(packageValue(QStringLiteral("DeployedFeatures")), strDriverName);
}

bool CustomSettings::toLaunchMSI()
{
    return rules::isMsiRoute(packageValue(QStringLiteral("iamlaunchedfrom")));
}
