/*
 * Shares the backend through the root context, which takes no ownership.
 */
#include "InterfaceRegistration.h"

#include <QQmlContext>
#include <QQmlEngine>

void publishBackend(QQmlEngine &engine, QObject *backend)
{
    engine.rootContext()->setContextProperty(QStringLiteral("qtInterface"), backend);
}
