// The platform layer on the simulated Windows machine (see SimMachine.h for its layout).
#include "Platform.h"
#include "SimMachine.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QSysInfo>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

bool g_shutdownPrivilegeEnabled = false;

bool appendLine(const QString &relativePath, const QString &line)
{
    QFile file(sim::root() + QLatin1Char('/') + relativePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = line.toUtf8() + '\n';
    return file.write(bytes) == bytes.size();
}

int openCloseOnExec(const QString &path)
{
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int lockFile(int fd, int operation)
{
    int result;
    do {
        result = ::flock(fd, operation);
    } while (result < 0 && errno == EINTR);
    return result;
}

// Stands in for the desktop's default handlers: records what would have been opened.
class UrlRecorder : public QObject
{
    Q_OBJECT
public slots:
    void openUrl(const QUrl &url) { appendLine(QStringLiteral("opened-urls.log"), url.toString()); }
};

} // namespace

namespace platform {

MutexResult acquireSingleInstanceMutex(const QString &name)
{
    const QString folder = sim::root() + QStringLiteral("/mutex");
    if (!QDir().mkpath(folder))
        return MutexResult::Failed;

    const int gate = openCloseOnExec(folder + QLatin1Char('/') + name + QStringLiteral(".gate"));
    if (gate < 0)
        return MutexResult::Failed;
    if (lockFile(gate, LOCK_EX) < 0) {
        ::close(gate);
        return MutexResult::Failed;
    }

    MutexResult result = MutexResult::Failed;
    // Kept open for the life of the process, like the mutex handle on Windows.
    const int lock = openCloseOnExec(folder + QLatin1Char('/') + name + QStringLiteral(".lock"));
    if (lock >= 0) {
        if (lockFile(lock, LOCK_EX | LOCK_NB) == 0)
            result = lockFile(lock, LOCK_SH) == 0 ? MutexResult::Created : MutexResult::Failed;
        else
            result = lockFile(lock, LOCK_SH) == 0 ? MutexResult::AlreadyExists : MutexResult::Failed;
    }

    lockFile(gate, LOCK_UN);
    ::close(gate);
    return result;
}

bool enableShutdownPrivilege()
{
    if (QFile::exists(sim::root() + QStringLiteral("/policy/no-shutdown-privilege")))
        return false;
    g_shutdownPrivilegeEnabled = true;
    return true;
}

bool requestRestart(unsigned int flags, unsigned int reason)
{
    if (!g_shutdownPrivilegeEnabled)
        return false;
    return appendLine(QStringLiteral("restart.log"),
                      QStringLiteral("ExitWindowsEx flags=0x%1 reason=0x%2")
                          .arg(flags, 8, 16, QLatin1Char('0'))
                          .arg(reason, 8, 16, QLatin1Char('0')));
}

QVariant readRegistryValue(const QString &key, const QString &name)
{
    return sim::readRegistryFileValue(sim::registryFile(sim::root(), key), name);
}

QString productVersion()
{
    const QString overridden = sim::firstLine(sim::root(), QStringLiteral("system/productVersion"));
    return overridden.isNull() ? QSysInfo::productVersion() : overridden;
}

QString cpuArchitecture()
{
    const QString overridden = sim::firstLine(sim::root(), QStringLiteral("system/cpuArchitecture"));
    return overridden.isNull() ? QSysInfo::currentCpuArchitecture() : overridden;
}

QString programPathToStart(const QString &program)
{
    return sim::mapProgramPath(sim::root(), program);
}

Qt::HighDpiScaleFactorRoundingPolicy scaleFactorRounding()
{
    // The toolkit's own rounding: an X display reports its physical resolution (a virtual one
    // 100 dots per inch), which must not scale the window by a few per cent.
    return Qt::HighDpiScaleFactorRoundingPolicy::Round;
}

void initialise()
{
    static UrlRecorder *recorder = new UrlRecorder; // lives as long as the handlers do
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), recorder, "openUrl");
}

} // namespace platform

#include "PlatformSim.moc"
