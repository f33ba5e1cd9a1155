// Screen size, pointer position, operating-system generation and the check-box setters.
#include "CustomSettings.h"
#include "Platform.h"
#include "Rules.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

QRect primaryAvailableGeometry()
{
    // QDesktopWidget::availableGeometry(-1) is deprecated; the primary screen's available
    // geometry is the same rectangle.
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

int CustomSettings::getScreenWidth()
{
    return primaryAvailableGeometry().width();
}

int CustomSettings::getScreenHeight()
{
    return primaryAvailableGeometry().height();
}

int CustomSettings::getMouseX()
{
    return m_objCursor.pos().x();
}

int CustomSettings::getMouseY()
{
    return m_objCursor.pos().y();
}

bool CustomSettings::getOSVersion()
{
    return rules::isOlderWindows(platform::productVersion());
}

bool CustomSettings::getDriverCheckboxStatus(bool c_bStatus)
{
    m_bStatusOfRaidChckbox = c_bStatus;
    return m_bStatusOfRaidChckbox;
}

bool CustomSettings::getDriverCheckboxStatusForMorvo(bool c_bStatus)
{
    m_bStatusOfRaidMorvoChckbox = c_bStatus;
    return m_bStatusOfRaidMorvoChckbox;
}
