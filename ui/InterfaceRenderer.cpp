#include "InterfaceRenderer.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtGlobal>

void chooseInterfaceRenderer()
{
    // The toolkit's own variables still decide when they are set, so that a test can ask for
    // another renderer without a new build. The Windows build removes them before this runs
    // (ToolkitLockdown.h): there they could name a renderer's plugin from anywhere.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")
        && qEnvironmentVariableIsEmpty("QMLSCENE_DEVICE"))
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
}
