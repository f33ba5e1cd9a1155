// Runs the real backend in a process of its own, so that QCoreApplication::arguments() is a
// real argument list: the driver's own command line is the list under test, and the calls to
// make come from the environment.
//
//   BACKEND_DRIVER_SCRIPT   one step per line: "slot" or "slot|arg|arg" (an empty field is an
//                           empty text: "isDriverInstalled|" asks for the empty name)
//
// Every step prints one line "slot=result" on standard output ("slot=" for void slots). Besides
// the slots of CustomSettings (called by name through the meta-object, as the interface engine
// does) there are steps of the driver's own:
//   waitWhileRunning            polls isRunning() with a live event loop until it reports 0
//                               (at most 30 s); prints "ended" or "timeout"
//   waitForFile|PATH            waits with a live event loop until PATH exists (at most 30 s);
//                               prints "found" or "timeout": a child's word that it is ready
//   acquireSingleInstanceMutex  takes the single-instance name as the start-up does; prints
//                               Created, AlreadyExists or Failed
//   packageValue|NAME           a value of the package key as text, read as the backend reads
//                               every value (the key for this machine's architecture, opened
//                               through the platform layer); printed as a JSON string
//
// Results are printed in UTF-8 on every platform.
//
// Start-up is done as the program's main does it, up to the point where main would load the
// documents.
#include "CustomSettings.h"
#include "Platform.h"
#include "Rules.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaMethod>
#include <QSettings>
#include <QTimer>

#include <cstdio>

namespace {

void pause(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

QString waitWhileRunning(CustomSettings &backend)
{
    QDeadlineTimer deadline(30000);
    while (backend.isRunning()) {
        if (deadline.hasExpired())
            return QStringLiteral("timeout");
        pause(20);
    }
    return QStringLiteral("ended");
}

QString waitForFile(const QString &path)
{
    QDeadlineTimer deadline(30000);
    while (!QFile::exists(path)) {
        if (deadline.hasExpired())
            return QStringLiteral("timeout");
        pause(20);
    }
    return QStringLiteral("found");
}

QString mutexResult(platform::MutexResult result)
{
    switch (result) {
    case platform::MutexResult::Created:
        return QStringLiteral("Created");
    case platform::MutexResult::AlreadyExists:
        return QStringLiteral("AlreadyExists");
    case platform::MutexResult::Failed:
        break;
    }
    return QStringLiteral("Failed");
}

QString packageValue(const QString &name)
{
    const QVariant value =
        platform::readRegistryValue(rules::packageKeyFor(platform::cpuArchitecture()), name);
    const QByteArray json =
        QJsonDocument(QJsonArray{rules::registryValueToText(value)})
            .toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

// Calls a slot by name with its arguments given as texts; the result as text.
QString callSlot(QObject &backend, const QString &name, const QStringList &texts)
{
    const QMetaObject *meta = backend.metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (QString::fromLatin1(method.name()) != name || method.parameterCount() != texts.size())
            continue;

        int ints[2] = {};
        bool bools[2] = {};
        QString strings[2];
        QGenericArgument arguments[2];
        for (int p = 0; p < texts.size() && p < 2; ++p) {
            switch (method.parameterType(p)) {
            case QMetaType::Int:
                ints[p] = texts.at(p).toInt();
                arguments[p] = Q_ARG(int, ints[p]);
                break;
            case QMetaType::Bool:
                bools[p] = texts.at(p) == QLatin1String("true");
                arguments[p] = Q_ARG(bool, bools[p]);
                break;
            default:
                strings[p] = texts.at(p);
                arguments[p] = Q_ARG(QString, strings[p]);
                break;
            }
        }

        int intResult = 0;
        bool boolResult = false;
        bool ok = false;
        switch (method.returnType()) {
        case QMetaType::Int:
            ok = method.invoke(&backend, Qt::DirectConnection, Q_RETURN_ARG(int, intResult),
                               arguments[0], arguments[1]);
            return ok ? QString::number(intResult) : QStringLiteral("<call failed>");
        case QMetaType::Bool:
            ok = method.invoke(&backend, Qt::DirectConnection, Q_RETURN_ARG(bool, boolResult),
                               arguments[0], arguments[1]);
            return ok ? QString::fromLatin1(boolResult ? "true" : "false")
                      : QStringLiteral("<call failed>");
        default:
            ok = method.invoke(&backend, Qt::DirectConnection, arguments[0], arguments[1]);
            return ok ? QString() : QStringLiteral("<call failed>");
        }
    }
    return QStringLiteral("<no such slot>");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication app(argc, argv);
    platform::initialise();

    // Never destroyed, as in the program: its process objects must not stop their children.
    // Held by a static pointer only so that the leak checker sees it as reachable.
    static CustomSettings *backend = new CustomSettings(nullptr);
    backend->enableShutdownPrivilege();

    const QStringList steps =
        qEnvironmentVariable("BACKEND_DRIVER_SCRIPT").split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &step : steps) {
        QStringList fields = step.split(QLatin1Char('|'));
        const QString name = fields.takeFirst().trimmed();
        QString result;
        if (name == QLatin1String("waitWhileRunning"))
            result = waitWhileRunning(*backend);
        else if (name == QLatin1String("waitForFile"))
            result = waitForFile(fields.value(0));
        else if (name == QLatin1String("packageValue"))
            result = packageValue(fields.value(0));
        else if (name == QLatin1String("acquireSingleInstanceMutex"))
            result = mutexResult(platform::acquireSingleInstanceMutex(rules::kSingleInstanceMutex));
        else
            result = callSlot(*backend, name, fields);
        std::printf("%s=%s\n", name.toUtf8().constData(), result.toUtf8().constData());
        std::fflush(stdout);
    }
    return 0;
}
