// Runner of the interface tests: every tst_*.qml file in this folder, with the fake backend
// (FakeBackend.h) published as "qtInterface" by the program's own publishBackend(), and the
// program's computed images (installInterfaceImages()).
//
// How a test file reaches the real documents (Qt 5.15): they are compiled into this runner
// from ui/ui.qrc, so
//   - `import "qrc:/Qml"` in a test file makes every document usable by its name
//     (CNButton { ... }, Header { ... });
//   - Qt.createComponent("qrc:/Qml/main.qml") loads the real window (set the fake's answers
//     first: the window reads the backend only when it is created).
// Documents read the window's properties by bare name, so a test file that instantiates them
// uses TestWindow (this folder) as its root object: it declares the palette, the g_ flags,
// appWidth/appHeight, registerWindow, recInstall (timerBusy, timerUninstallBusy) and a
// recording baseToolTip. DocumentTestCase (this folder) is the TestCase with the helpers the
// files share (item(), build(), parkPointer()); KeySequences.js replays a held key.
//
// One ctest per file, qml_tst_<name>, which runs "-input <file>". A file whose first line is
// "// run: xvfb" runs under a private X server, for the window system's own behaviour and
// pixels; the others run offscreen. Both draw with the program's renderer
// (chooseInterfaceRenderer()).
//
// Qt.quit() from a document ends nothing here: the runner counts it (qtInterface.quitCount()).
// Nor does Qt.openUrlExternally() start a browser: qtInterface.openedUrls() lists the addresses.
//
// TestCase's mouseMove() reaches the window only: where the toolkit asks where the pointer
// rests (a MouseArea that becomes visible does), it does not find it. windowSystemPointer.move()
// moves it as the platform reports a move, and the toolkit then knows it.
#include "FakeBackend.h"
#include "GlowImageProvider.h"
#include "InterfaceRegistration.h"
#include "InterfaceRenderer.h"

#include <QDesktopServices>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest>
#include <QtTest/qtestmouse.h>

class WindowSystemPointer : public QObject
{
    Q_OBJECT

public:
    // To (x, y) of the item.
    Q_INVOKABLE void move(QQuickItem *item, qreal x, qreal y)
    {
        if (item && item->window())
            QTest::mouseMove(item->window(), item->mapToScene(QPointF(x, y)).toPoint());
    }
};

class InterfaceTestSetup : public QObject
{
    Q_OBJECT

public:
    // Made before the runner's application and windows: the renderer is chosen as the program
    // chooses it.
    InterfaceTestSetup() { chooseInterfaceRenderer(); }

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        m_backend.reset();
        publishBackend(*engine, &m_backend);
        installInterfaceImages(*engine);
        engine->rootContext()->setContextProperty(QStringLiteral("windowSystemPointer"),
                                                  &m_pointer);
        connect(engine, &QQmlEngine::quit, &m_backend, &FakeBackend::noteQuit);
        connect(engine, &QQmlEngine::warnings, &m_backend, &FakeBackend::noteEngineWarnings);
        for (const char *scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_backend, "noteOpenedUrl");
    }

private:
    FakeBackend m_backend;
    WindowSystemPointer m_pointer;
};

QUICK_TEST_MAIN_WITH_SETUP(raid_interface, InterfaceTestSetup)

#include "tst_interface.moc"
