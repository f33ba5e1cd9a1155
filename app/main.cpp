#include "CustomSettings.h"
#include "GlowImageProvider.h"
#include "InterfaceAccessibility.h"
#include "InterfaceRegistration.h"
#include "InterfaceRenderer.h"
#include "Platform.h"
#include "Rules.h"
#include "ToolkitLockdown.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QQmlApplicationEngine>
#include <QQmlError>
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

// The documents are compiled in, but the modules they import are files beside the program: a
// folder that lost one must say so instead of ending silently as if the user had closed it.
void showInterfaceLoadFailure(const QList<QQmlError> &errors)
{
    QStringList lines;
    for (const QQmlError &error : errors)
        lines << error.toString();
    if (lines.isEmpty())
        lines << QObject::tr("The interface documents could not be loaded.");
    QMessageBox box(QMessageBox::Critical, QStringLiteral("RAID INSTALLER"),
                    QObject::tr("RAID INSTALLER cannot start: a part of the program is missing "
                                "or damaged. Please reinstall it."),
                    QMessageBox::Ok, nullptr);
    box.setDetailedText(lines.join(QLatin1Char('\n')));
    box.setInformativeText(lines.first());
    box.exec();
}

// Distinct from every ending the interface offers (they all exit with 0).
constexpr int kExitInterfaceUnavailable = 3;

} // namespace

int main(int argc, char **argv)
{
    // First of all: the toolkit takes code only from the program's own folder from here on.
    platform::ToolkitLockdown lockdown(argc, argv, chooseInterfaceRenderer);
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(platform::scaleFactorRounding());
    QApplication app(lockdown.argc(), lockdown.argv());
    lockdown.applicationCreated();
    platform::initialise();
    // Read where an icon plugin is at hand; the Windows program ships none, and its window takes
    // the same picture from the executable's own icon resource.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/img/KQZlogo.ico")));

    QQmlApplicationEngine engine;
    lockdown.confine(engine);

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

    installAccessibleEnabledState(engine);

    // Only the load's own warnings: kept for the whole run, every later warning would pile up.
    QList<QQmlError> loadErrors;
    const QMetaObject::Connection collecting = QObject::connect(
        &engine, &QQmlEngine::warnings, &engine,
        [&loadErrors](const QList<QQmlError> &warnings) { loadErrors << warnings; });
    engine.load(QUrl(QStringLiteral("qrc:/Qml/main.qml"), QUrl::TolerantMode));
    QObject::disconnect(collecting);
    if (engine.rootObjects().isEmpty()) {
        showInterfaceLoadFailure(loadErrors);
        return kExitInterfaceUnavailable;
    }
    return app.exec();
}
