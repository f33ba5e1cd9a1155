#pragma once

#include <QCursor>
#include <QDesktopWidget>
#include <QObject>
#include <QProcess>
#include <QString>

// The backend of the installer front end, published to the interface as "qtInterface".
// The interface only calls these slots and reads their results: there are no signals and no
// properties, and whatever changes over time (the child process) is polled through isRunning().
//
// Created once with no parent and never destroyed: destroying a QProcess stops its child, and
// the close paths rely on the extract-only child outliving the front end.
class CustomSettings : public QObject
{
    Q_OBJECT

public:
    explicit CustomSettings(QObject *parent = nullptr);
    ~CustomSettings() override;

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
    // Last, after the interface's own slots, whose meta-object indexes callers number.
    bool childEndedInFailure();

private:
    QDesktopWidget m_objDesktopWidget;
    QCursor m_objCursor;
    QProcess m_objInstallProcess;
    QProcess m_objExtractProcess;
    QString m_strPackageExePath;
    QString m_strMsiExecPath;
    QString m_strMsiCommandLine;
    QString m_strUninstallTarget;
    bool m_bStatusOfRaidChckbox;
    bool m_bStatusOfRaidMorvoChckbox;
    bool m_bSetRaidNvme;
    bool m_bSetRaidSata;
};
