// Loads the real main.qml, as the program does, with the fake backend in several launch
// situations, and fails on any warning: qmllint checks syntax only, so a wrong type, property
// or binding shows up only here, as a warning at run time.
#include "CustomSettings.h"
#include "FakeBackend.h"
#include "GlowImageProvider.h"
#include "InterfaceRegistration.h"
#include "InterfaceRenderer.h"

#include <QMetaMethod>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QUrl>

namespace {

QStringList g_warnings;
QtMessageHandler g_previousHandler = nullptr;

// The slots a class adds to QObject's, each as "returnType name(arguments)".
QStringList slotsOf(const QMetaObject &metaObject)
{
    QStringList found;
    for (int i = metaObject.methodOffset(); i < metaObject.methodCount(); ++i) {
        const QMetaMethod method = metaObject.method(i);
        if (method.methodType() == QMetaMethod::Slot && method.access() == QMetaMethod::Public)
            found << QString::fromLatin1(method.typeName() + QByteArray(" ") +
                                         method.methodSignature());
    }
    found.sort();
    return found;
}

void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings.append(message);
    g_previousHandler(type, context, message);
}

} // namespace

class MainWarnings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        g_previousHandler = qInstallMessageHandler(collectWarnings);
        chooseInterfaceRenderer(); // before the first window, as the program does
    }
    void cleanupTestCase() { qInstallMessageHandler(g_previousHandler); }

    void loadsWithoutWarnings_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<bool>("uninstall");
        QTest::addColumn<bool>("offered");

        QTest::addRow("install, both offered, large screen") << 1920 << 1040 << false << true;
        QTest::addRow("install, nothing offered") << 1920 << 1040 << false << false;
        QTest::addRow("uninstall") << 1920 << 1040 << true << true;
        QTest::addRow("small screen") << 1366 << 728 << false << true;
        QTest::addRow("800 wide screen") << 800 << 560 << false << true;
        QTest::addRow("4k screen") << 3840 << 2100 << false << true;
    }

    void loadsWithoutWarnings()
    {
        QFETCH(int, screenWidth);
        QFETCH(int, screenHeight);
        QFETCH(bool, uninstall);
        QFETCH(bool, offered);

        FakeBackend backend;
        backend.setAnswer(QStringLiteral("getScreenWidth"), screenWidth);
        backend.setAnswer(QStringLiteral("getScreenHeight"), screenHeight);
        backend.setAnswer(QStringLiteral("getCommandLineArguments"), uninstall);
        backend.setAnswer(QStringLiteral("toDisplaySupportedDrivers"), offered);
        g_warnings.clear();
        {
            QQmlApplicationEngine engine;
            publishBackend(engine, &backend);
            installInterfaceImages(engine);
            engine.load(QUrl(QStringLiteral("qrc:/Qml/main.qml")));
            QCOMPARE(engine.rootObjects().size(), 1);
            auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
            QVERIFY(window);
            QVERIFY(QTest::qWaitForWindowExposed(window));
            // What the program draws with, unless QT_QUICK_BACKEND says otherwise.
            if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
                QCOMPARE(window->rendererInterface()->graphicsApi(),
                         QSGRendererInterface::Software);
            // Two more frames, so that what binds or starts only once shown has had its turn.
            QSignalSpy frames(window, &QQuickWindow::frameSwapped);
            for (int frame = 1; frame <= 2; ++frame) {
                window->update();
                QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= frame, 10000);
            }
        }
        QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
    }

    // Every interface test stands on the fake backend: it must answer exactly what the
    // program's backend offers the documents, by the same names and types.
    void fakeBackendOffersTheProgramsSlots()
    {
        const QStringList program = slotsOf(CustomSettings::staticMetaObject);
        QVERIFY(!program.isEmpty());
        QCOMPARE(slotsOf(FakeBackend::staticMetaObject), program);
    }

    // The interface's slots keep their meta-object indexes, 0 to 22, in the order callers
    // number them; what the program added comes after them.
    void programsSlotsKeepTheirIndexes()
    {
        const QStringList expected{"getScreenWidth()",
                                   "getScreenHeight()",
                                   "toExtractFiles()",
                                   "toInvokeExeForInstall()",
                                   "isRunning()",
                                   "toInvokeExeForUninstall()",
                                   "getMouseX()",
                                   "getMouseY()",
                                   "getCommandLineArguments()",
                                   "toDisplaySupportedDrivers(int,QString)",
                                   "getCommandLineArgumentsForUpgrade()",
                                   "toInitializeVariables()",
                                   "toTerminateProcess()",
                                   "getDriverCheckboxStatus(bool)",
                                   "getDriverCheckboxStatusForMorvo(bool)",
                                   "cmdlineforNVME()",
                                   "isDriverInstalled()",
                                   "isDriverInstalled(QString)",
                                   "restartSystem()",
                                   "toLaunchLogFile()",
                                   "enableShutdownPrivilege()",
                                   "getOSVersion()",
                                   "toLaunchMSI()",
                                   "childEndedInFailure()"};
        const QMetaObject &metaObject = CustomSettings::staticMetaObject;
        QStringList found;
        for (int i = metaObject.methodOffset(); i < metaObject.methodCount(); ++i)
            found << QString::fromLatin1(metaObject.method(i).methodSignature());
        QCOMPARE(found, expected);
    }
};

QTEST_MAIN(MainWarnings)

#include "tst_main_warnings.moc"
