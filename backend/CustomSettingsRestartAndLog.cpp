// The system restart and the driver installer's log.
#include "CustomSettings.h"
#include "Platform.h"
#include "Rules.h"

#include <QDesktopServices>
#include <QUrl>

#include <cstdlib>

// Windows grants the request only with the shutdown privilege, which main enables at start-up.
void CustomSettings::restartSystem()
{
    platform::requestRestart(rules::kRestartFlags, rules::kRestartReason);
}

void CustomSettings::toLaunchLogFile()
{
    // An unset variable gives a null pointer, which is turned into empty text instead of being
    // converted.
    const char *systemRoot = std::getenv("SystemRoot");
    const QString address =
        rules::logFileAddress(systemRoot ? QString::fromLocal8Bit(systemRoot) : QString());
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}
