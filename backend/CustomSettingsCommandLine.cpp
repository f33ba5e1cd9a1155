// The command-line modes: install or uninstall, the uninstall target, the upgrade query.
#include "CustomSettings.h"
#include "Rules.h"

#include <QCoreApplication>

bool CustomSettings::getCommandLineArguments()
{
    const QStringList args = QCoreApplication::arguments();
    if (!rules::isUninstallMode(args))
        return false;
    m_strUninstallTarget = rules::uninstallTarget(args);
    return true;
}

bool CustomSettings::getCommandLineArgumentsForUpgrade()
{
    return rules::upgradeQuery(QCoreApplication::arguments());
}
