// Starting the package program and the Windows Installer, and watching the install child.
#include "CustomSettings.h"
#include "Platform.h"
#include "Rules.h"

namespace {

// The front end never reads its children's output: a pipe nobody drains would block a
// talkative child, and the extract-only child outlives the front end and its pipes.
void startDetachedFromOutput(QProcess &process, const QString &program, const QStringList &args)
{
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(platform::programPathToStart(program), args, QIODevice::ReadWrite);
}

} // namespace

void CustomSettings::toExtractFiles()
{
    startDetachedFromOutput(m_objExtractProcess, rules::kExtractProgram,
                            {QStringLiteral("/S"), QStringLiteral("/v EXTRACTONLY=1 /qr")});
    m_objExtractProcess.waitForStarted(rules::kStartTimeoutMs);
}

int CustomSettings::toInvokeExeForInstall()
{
    const QString properties = rules::installProperties(
        m_bStatusOfRaidChckbox, m_bStatusOfRaidMorvoChckbox,
        rules::StorageMode{m_bSetRaidNvme, m_bSetRaidSata}, isDriverInstalled());
    const QStringList packageArgs = rules::packageRouteArguments(properties);

    // Built from the bare program path each time, so a retry after a failed start does not
    // carry the previous attempt's arguments.
    m_strMsiCommandLine = rules::msiInstallCommandLine(m_strMsiExecPath, properties);

    if (toLaunchMSI()) {
        QStringList parts = QProcess::splitCommand(m_strMsiCommandLine);
        const QString program = parts.isEmpty() ? QString() : parts.takeFirst();
        startDetachedFromOutput(m_objInstallProcess, program, parts);
    } else {
        startDetachedFromOutput(m_objInstallProcess, m_strPackageExePath, packageArgs);
    }
    return m_objInstallProcess.waitForStarted(rules::kStartTimeoutMs) ? 1 : 0;
}

int CustomSettings::toInvokeExeForUninstall()
{
    // "/U" with nothing after it names no product: the Windows Installer would only show its
    // usage box and the interface would report a removal that never happened. A target that
    // the Windows Installer would not read back as one argument is not started either.
    if (!rules::isPassableUninstallTarget(m_strUninstallTarget))
        return 0;
    // The uninstall target reached the front end as one argument and goes on as one.
    startDetachedFromOutput(m_objInstallProcess, m_strMsiExecPath,
                            {QStringLiteral("/x"), m_strUninstallTarget, QStringLiteral("/qn")});
    return m_objInstallProcess.waitForStarted(rules::kStartTimeoutMs) ? 1 : 0;
}

int CustomSettings::isRunning()
{
    return m_objInstallProcess.state() == QProcess::Running ? 1 : 0;
}

// How the watched child ended, for the interface to tell a failed run from a finished one once
// isRunning() has answered 0: it crashed, or its exit code says the work was not done (a child
// stopped from outside ends with the code that its stopper chose). The registry alone cannot tell a failed repair or update of an installed package: the
// features were there before the run. False while it runs or when none was started.
bool CustomSettings::childEndedInFailure()
{
    if (m_objInstallProcess.state() != QProcess::NotRunning ||
        m_objInstallProcess.error() == QProcess::FailedToStart)
        return false;
    return m_objInstallProcess.exitStatus() == QProcess::CrashExit ||
           !rules::isSuccessExitCode(m_objInstallProcess.exitCode());
}

void CustomSettings::toTerminateProcess()
{
    if (m_objInstallProcess.state() != QProcess::NotRunning)
        m_objInstallProcess.kill();
}
