#include "InterfaceRenderer.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtGlobal>

void chooseInterfaceRenderer()
{
    // The toolkit's own variables still decide when they are set, so that a machine with a
    // real graphics driver, or a test, can ask for another renderer without a new build.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")
        && qEnvironmentVariableIsEmpty("QMLSCENE_DEVICE"))
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
}
