#pragma once

#include <QHash>
#include <QObject>
#include <QQmlError>
#include <QStringList>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>

// Stands in for CustomSettings in the interface tests. It has the very same 23 slots (names,
// parameters and order), so the documents cannot tell it from the real backend, and an
// invokable API for the tests: they choose what each slot answers and read back every call.
//
// Answers, from the most specific: an answer for the exact arguments (setAnswerFor), then the
// next value of a sequence (setAnswerSequence; its last value repeats), then the slot's answer
// (setAnswer), then the default of defaultAnswer() below. Calls are recorded in order as
// {name, args}; both overloads of isDriverInstalled record as "isDriverInstalled" and are told
// apart by their argument list.
class FakeBackend : public QObject
{
    Q_OBJECT

public:
    explicit FakeBackend(QObject *parent = nullptr);

    // For tests.
    Q_INVOKABLE void setAnswer(const QString &name, const QVariant &value);
    Q_INVOKABLE void setAnswerFor(const QString &name, const QVariantList &args,
                                  const QVariant &value);
    Q_INVOKABLE void setAnswerSequence(const QString &name, const QVariantList &values);
    // Every call so far, oldest first, as objects {name: "slot", args: [...]}.
    Q_INVOKABLE QVariantList calls() const;
    // The argument lists of every call of one slot, oldest first.
    Q_INVOKABLE QVariantList callsOf(const QString &name) const;
    Q_INVOKABLE int callCount(const QString &name) const;
    // The slot names in call order, e.g. to check that the timer started before the install.
    Q_INVOKABLE QStringList callNames() const;
    Q_INVOKABLE void clearCalls();
    // Forgets every answer and call, and the quit requests.
    Q_INVOKABLE void reset();
    // How often the documents asked the engine to quit (Qt.quit()); the runner counts them.
    Q_INVOKABLE int quitCount() const { return m_iQuitCount; }
    Q_INVOKABLE void noteQuit() { ++m_iQuitCount; }
    // The addresses the documents handed to the desktop (Qt.openUrlExternally), oldest first;
    // the runner routes them here instead of to a browser.
    Q_INVOKABLE QStringList openedUrls() const { return m_openedUrls; }
    Q_INVOKABLE void noteOpenedUrl(const QUrl &url) { m_openedUrls.append(url.toString()); }
    // Every warning of the engine so far (a script error in a handler among them), oldest
    // first: a test can tell that nothing went wrong where a failure only prints.
    Q_INVOKABLE QStringList engineWarnings() const { return m_engineWarnings; }
    void noteEngineWarnings(const QList<QQmlError> &warnings)
    {
        for (const QQmlError &warning : warnings)
            m_engineWarnings.append(warning.toString());
    }

public slots:
    int getScreenWidth();
    int getScreenHeight();
    void toExtractFiles();
    int toInvokeExeForInstall();
    int isRunning();
    int toInvokeExeForUninstall();
    int getMouseX();
    int getMouseY();
    bool getCommandLineArguments();
    bool toDisplaySupportedDrivers(int c_iPosition, QString c_strCommand);
    bool getCommandLineArgumentsForUpgrade();
    void toInitializeVariables();
    void toTerminateProcess();
    bool getDriverCheckboxStatus(bool c_bStatus);
    bool getDriverCheckboxStatusForMorvo(bool c_bStatus);
    void cmdlineforNVME();
    bool isDriverInstalled();
    bool isDriverInstalled(QString strDriverName);
    void restartSystem();
    void toLaunchLogFile();
    bool enableShutdownPrivilege();
    bool getOSVersion();
    bool toLaunchMSI();
    bool childEndedInFailure();

private:
    QVariant answer(const QString &name, const QVariantList &args);
    static QVariant defaultAnswer(const QString &name, const QVariantList &args);
    static QString argumentKey(const QVariantList &args);

    QHash<QString, QVariant> m_answers;
    QHash<QString, QVariant> m_answersForArgs; // key: name + '\n' + argumentKey(args)
    QHash<QString, QVariantList> m_sequences;
    QVariantList m_calls;
    int m_iQuitCount = 0;
    QStringList m_engineWarnings;
    QStringList m_openedUrls;
};
