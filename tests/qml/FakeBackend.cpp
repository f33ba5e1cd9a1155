/*
 * Routes every slot through answer(), which records the call and then looks for a reply in three
 * tables that tests fill beforehand, falling back to built-in defaults. The slot converts the
 * QVariant it gets back to its own return type. Slots without a result take the same path, so
 * their calls are recorded too. The tables and the call log are separate: clearing the log leaves
 * the answers in force, while reset() empties both.
 */
#include "FakeBackend.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariantMap>

FakeBackend::FakeBackend(QObject *parent) : QObject(parent) {}

void FakeBackend::setAnswer(const QString &name, const QVariant &value)
{
    // answer() consults sequences before plain answers, so a leftover sequence would hide the new
    // value. Answers for exact arguments stay and still win.
    m_sequences.remove(name);
    m_answers.insert(name, value);
}

void FakeBackend::setAnswerFor(const QString &name, const QVariantList &args, const QVariant &value)
{
    // With the arguments 1 and "x" the key is the name, a newline and [1,"x"].
    m_answersForArgs.insert(name + QLatin1Char('\n') + argumentKey(args), value);
}

void FakeBackend::setAnswerSequence(const QString &name, const QVariantList &values)
{
    // Replaces what is left of an earlier sequence. With an empty list, answer() passes on to the
    // plain answer.
    m_sequences.insert(name, values);
}

QVariantList FakeBackend::calls() const
{
    return m_calls;
}

QVariantList FakeBackend::callsOf(const QString &name) const
{
    // One entry per call, even without arguments: two such calls give two empty lists.
    QVariantList result;
    for (const QVariant &call : m_calls) {
        const QVariantMap map = call.toMap();
        if (map.value(QStringLiteral("name")).toString() == name)
            result.append(QVariant(map.value(QStringLiteral("args"))));
    }
    return result;
}

int FakeBackend::callCount(const QString &name) const
{
    // Both overloads of isDriverInstalled add to the same count.
    return callsOf(name).size();
}

QStringList FakeBackend::callNames() const
{
    QStringList names;
    for (const QVariant &call : m_calls)
        names.append(call.toMap().value(QStringLiteral("name")).toString());
    return names;
}

void FakeBackend::clearCalls()
{
    // A partly used sequence goes on from where it stands.
    m_calls.clear();
}

void FakeBackend::reset()
{
    // The engine warnings are not cleared here, so that list runs on across resets.
    m_answers.clear();
    m_answersForArgs.clear();
    m_sequences.clear();
    m_calls.clear();
    m_iQuitCount = 0;
    m_openedUrls.clear();
}

// The int 1 and the double 1.0 both become [1], and no arguments become [].
QString FakeBackend::argumentKey(const QVariantList &args)
{
    // Numbers from the documents arrive as doubles, from C++ as ints: compare them as JSON.
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromVariantList(args)).toJson(QJsonDocument::Compact));
}

QVariant FakeBackend::answer(const QString &name, const QVariantList &args)
{
    // Recorded before the lookup, so a call counts whichever reply it gets.
    m_calls.append(QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("args"), args}});

    const auto exact = m_answersForArgs.constFind(name + QLatin1Char('\n') + argumentKey(args));
    // Returning here leaves the sequence untouched: such a call uses up none of its values.
    if (exact != m_answersForArgs.constEnd())
        return exact.value();
    auto sequence = m_sequences.find(name);
    // The values 0, 1, 2 are answered as 0, 1, 2, 2 and so on: the front one is removed only while
    // another follows.
    if (sequence != m_sequences.end() && !sequence->isEmpty())
        return sequence->size() > 1 ? sequence->takeFirst() : sequence->first();
    const auto plain = m_answers.constFind(name);
    if (plain != m_answers.constEnd())
        return plain.value();
    return defaultAnswer(name, args);
}

// A common desktop in install mode with both components offered, nothing installed, no child
// running (nor one that failed); the check-box slots return what they were given, as the real
// ones do.
QVariant FakeBackend::defaultAnswer(const QString &name, const QVariantList &args)
{
    static const QHash<QString, QVariant> defaults{
        {QStringLiteral("getScreenWidth"), 1920},
        {QStringLiteral("getScreenHeight"), 1040},
        {QStringLiteral("toInvokeExeForInstall"), 1},
        {QStringLiteral("isRunning"), 0},
        {QStringLiteral("childEndedInFailure"), false},
        {QStringLiteral("toInvokeExeForUninstall"), 1},
        {QStringLiteral("getMouseX"), 0},
        {QStringLiteral("getMouseY"), 0},
        {QStringLiteral("getCommandLineArguments"), false},
        {QStringLiteral("toDisplaySupportedDrivers"), true},
        {QStringLiteral("getCommandLineArgumentsForUpgrade"), false},
        {QStringLiteral("isDriverInstalled"), false},
        {QStringLiteral("enableShutdownPrivilege"), true},
        {QStringLiteral("getOSVersion"), false},
        {QStringLiteral("toLaunchMSI"), false},
    };
    // value(0) yields an invalid QVariant for an empty list, where at(0) would be out of range.
    if (name == QLatin1String("getDriverCheckboxStatus") ||
        name == QLatin1String("getDriverCheckboxStatusForMorvo"))
        return args.value(0);
    // Names not listed, such as the slots without a result, get an invalid QVariant.
    return defaults.value(name);
}

int FakeBackend::getScreenWidth()
{
    // A double set by a document converts as well; a value that cannot convert gives 0.
    return answer(QStringLiteral("getScreenWidth"), {}).toInt();
}
int FakeBackend::getScreenHeight()
{
    return answer(QStringLiteral("getScreenHeight"), {}).toInt();
}
void FakeBackend::toExtractFiles()
{
    answer(QStringLiteral("toExtractFiles"), {});
}
int FakeBackend::toInvokeExeForInstall()
{
    return answer(QStringLiteral("toInvokeExeForInstall"), {}).toInt();
}
int FakeBackend::isRunning()
{
    return answer(QStringLiteral("isRunning"), {}).toInt();
}
bool FakeBackend::childEndedInFailure()
{
    return answer(QStringLiteral("childEndedInFailure"), {}).toBool();
}
int FakeBackend::toInvokeExeForUninstall()
{
    return answer(QStringLiteral("toInvokeExeForUninstall"), {}).toInt();
}
int FakeBackend::getMouseX()
{
    return answer(QStringLiteral("getMouseX"), {}).toInt();
}
int FakeBackend::getMouseY()
{
    return answer(QStringLiteral("getMouseY"), {}).toInt();
}
bool FakeBackend::getCommandLineArguments()
{
    return answer(QStringLiteral("getCommandLineArguments"), {}).toBool();
}
bool FakeBackend::toDisplaySupportedDrivers(int c_iPosition, QString c_strCommand)
{
    // Tests must give setAnswerFor() the position first and the command second, since the order is
    // part of the key.
    return answer(QStringLiteral("toDisplaySupportedDrivers"), {c_iPosition, c_strCommand})
        .toBool();
}
bool FakeBackend::getCommandLineArgumentsForUpgrade()
{
    return answer(QStringLiteral("getCommandLineArgumentsForUpgrade"), {}).toBool();
}
void FakeBackend::toInitializeVariables()
{
    answer(QStringLiteral("toInitializeVariables"), {});
}
void FakeBackend::toTerminateProcess()
{
    answer(QStringLiteral("toTerminateProcess"), {});
}
bool FakeBackend::getDriverCheckboxStatus(bool c_bStatus)
{
    // The argument must be passed on, because the default reply is its first element.
    return answer(QStringLiteral("getDriverCheckboxStatus"), {c_bStatus}).toBool();
}
bool FakeBackend::getDriverCheckboxStatusForMorvo(bool c_bStatus)
{
    return answer(QStringLiteral("getDriverCheckboxStatusForMorvo"), {c_bStatus}).toBool();
}
void FakeBackend::cmdlineforNVME()
{
    answer(QStringLiteral("cmdlineforNVME"), {});
}
bool FakeBackend::isDriverInstalled()
{
    return answer(QStringLiteral("isDriverInstalled"), {}).toBool();
}
bool FakeBackend::isDriverInstalled(QString strDriverName)
{
    // An answer set by name alone serves both overloads; one set for this argument list serves
    // only this one.
    return answer(QStringLiteral("isDriverInstalled"), {strDriverName}).toBool();
}
void FakeBackend::restartSystem()
{
    // Only records the request; the machine keeps running.
    answer(QStringLiteral("restartSystem"), {});
}
void FakeBackend::toLaunchLogFile()
{
    answer(QStringLiteral("toLaunchLogFile"), {});
}
bool FakeBackend::enableShutdownPrivilege()
{
    return answer(QStringLiteral("enableShutdownPrivilege"), {}).toBool();
}
bool FakeBackend::getOSVersion()
{
    return answer(QStringLiteral("getOSVersion"), {}).toBool();
}
bool FakeBackend::toLaunchMSI()
{
    return answer(QStringLiteral("toLaunchMSI"), {}).toBool();
}
