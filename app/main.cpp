#include "CustomSettings.h"
#include "GlowImageProvider.h"
#include "InterfaceRegistration.h"
#include "InterfaceRenderer.h"
#include "Platform.h"
#include "Rules.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QQmlApplicationEngine>
#include <QStringList>
#include <QUrl>

namespace {

void showSecondInstanceRefusal()
{
    const QStringList lines{
        QObject::tr("RAID INSTALLATER detects another instance is running."),
        QObject::tr("Please close already running instance"),
        QObject::tr("            Or         "),
        QObject::tr("Multiple Instance Access Denied!"),
    };
    QMessageBox box(QMessageBox::Critical, QStringLiteral("RAID INSTALLATER"),
                    lines.join(QLatin1Char('\n')), QMessageBox::Ok, nullptr);
    box.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    chooseInterfaceRenderer();
    QApplication app(argc, argv);
    platform::initialise();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/img/KQZlogo.ico")));

    QQmlApplicationEngine engine;

    // Never destroyed: its process objects must not stop the extract-only child at exit.
    auto *backend = new CustomSettings(nullptr);
    backend->enableShutdownPrivilege();
    publishBackend(engine, backend);
    installInterfaceImages(engine);

    if (platform::acquireSingleInstanceMutex(rules::kSingleInstanceMutex)
        == platform::MutexResult::AlreadyExists) {
        showSecondInstanceRefusal();
        return 0;
    }

    engine.load(QUrl(QStringLiteral("qrc:/Qml/main.qml"), QUrl::TolerantMode));
    if (engine.rootObjects().isEmpty())
        return 0; // the documents are part of the executable; nothing to show without them
    return app.exec();
}
