#pragma once

class QObject;
class QQmlEngine;

// Publishes the backend object to the documents as the root context property "qtInterface".
// The program passes the real CustomSettings; the interface tests pass their fake, so both
// see the documents the same way.
void publishBackend(QQmlEngine &engine, QObject *backend);
