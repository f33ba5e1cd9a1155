// The stand-in for the programs that the front end starts on the simulated Windows machine:
// "C:\Windows\System32\MsiExec.exe", the package program KQZ_Chipset_Drivers.exe and its
// extract-only run. One binary, copied to each of those places by make-sim-root; what it does
// follows from its arguments, not from its name:
//
//   every call      appends {"program": "<own path>", "args": [...]} as one line to
//                   <root>/calls.log (under an exclusive lock: several may run at once); the
//                   path is the resolved one, so the package program started through
//                   "Bin/../Packages" records ".../C/KQZ/Packages/KQZ_Chipset_Drivers.exe"
//   "/x TARGET"     waits SIM_INSTALL_SECONDS, removes RAIDMORVO from "DeployedFeatures"; the
//                   target is one product name, whatever words it holds
//   "EXTRACTONLY=1" waits SIM_INSTALL_SECONDS, then creates <root>/extract-finished, so tests
//                   can see that the extraction outlived the front end
//   "SETKQZ_RAID=YES" / "SETRAIDMORVO=YES" (inside one "/v ..." argument or on their own)
//                   waits SIM_INSTALL_SECONDS, adds the ticked features to "DeployedFeatures"
//                   (one comma text, KQZ_RAID first) and sets "InstallationPath"
//   anything else   exits 0 at once
//
// SIM_INSTALL_SECONDS: default 3, fractions allowed; SIM_INSTALL_UNTIL, a path, waits until that
// file exists instead. SIM_INSTALL_RESULT for installs and removals: "fail" exits 1603 and writes
// nothing (the host keeps the low 8 bits: 67), "crash" aborts, "hang" never ends.
//
// The root is RAID_INSTALLER_SIM_ROOT, or, when the front end's environment did not carry it,
// the folder above the stand-in's own "C" drive folder. The package key is chosen by the same
// architecture rule as the front end's. The stand-in never writes to standard output or error:
// the extract-only run outlives the front end, and nobody reads its output.
#include "Platform.h"
#include "Rules.h"
#include "SimMachine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString kDriverFeature = QStringLiteral("KQZ_RAID");
const QString kUtilityFeature = QStringLiteral("RAIDMORVO");
constexpr int kExitInstallFailure = 1603;     // ERROR_INSTALL_FAILURE
constexpr int kExitInvalidCommandLine = 1639; // ERROR_INVALID_COMMAND_LINE

void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

QString deduceRoot(const QString &ownPath)
{
    const int drive = ownPath.lastIndexOf(QStringLiteral("/C/"));
    return drive > 0 ? ownPath.left(drive) : QFileInfo(ownPath).absolutePath();
}

void appendCall(const QString &root, const QString &program, const QStringList &args)
{
    // Written by hand to keep the documented key order ("program" first); QJsonObject sorts.
    const QByteArray programJson =
        QJsonDocument(QJsonArray{program}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    const QByteArray argsJson =
        QJsonDocument(QJsonArray::fromStringList(args)).toJson(QJsonDocument::Compact);
    const QByteArray line = "{\"program\": " + programJson + ", \"args\": " + argsJson + "}\n";

    const QByteArray path = QFile::encodeName(root + QStringLiteral("/calls.log"));
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    while (::flock(fd, LOCK_EX) < 0 && errno == EINTR) {
    }
    const char *data = line.constData();
    qsizetype left = line.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        data += written;
        left -= written;
    }
    ::flock(fd, LOCK_UN);
    ::close(fd);
}

// The words of all arguments: the package program gets its properties in one "/v ..." argument.
QStringList words(const QStringList &args)
{
    QStringList result;
    for (const QString &arg : args)
        result << arg.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return result;
}

void waitTheInstallTime()
{
    // A case that must act while the work runs holds it for as long as it needs, instead of
    // racing a fixed time on a busy machine.
    const QString until = qEnvironmentVariable("SIM_INSTALL_UNTIL");
    if (!until.isEmpty()) {
        while (!QFileInfo::exists(until))
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return;
    }
    bool ok = false;
    double seconds = qEnvironmentVariable("SIM_INSTALL_SECONDS").toDouble(&ok);
    if (!ok || seconds < 0)
        seconds = 3;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

[[noreturn]] void hangForever()
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

// Features in the order the package keeps them: the two known ones first, others as found.
QString featureText(QStringList features)
{
    QStringList ordered;
    for (const QString &known : {kDriverFeature, kUtilityFeature}) {
        for (int i = features.size() - 1; i >= 0; --i) {
            if (features.at(i).compare(known, Qt::CaseInsensitive) == 0) {
                features.removeAt(i);
                if (!ordered.contains(known))
                    ordered << known;
            }
        }
    }
    for (const QString &other : qAsConst(features))
        if (!ordered.contains(other, Qt::CaseInsensitive))
            ordered << other;
    return ordered.join(QLatin1Char(','));
}

QStringList deployedFeatures(const QSettings &key)
{
    QStringList features;
    const QString text = rules::registryValueToText(key.value(QStringLiteral("DeployedFeatures")));
    for (const QString &name : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!name.trimmed().isEmpty())
            features << name.trimmed();
    return features;
}

std::unique_ptr<QSettings> openPackageKeyForWriting(const QString &root)
{
    const QString file = sim::registryFile(root, rules::packageKeyFor(platform::cpuArchitecture()));
    QDir().mkpath(QFileInfo(file).absolutePath());
    auto key = std::make_unique<QSettings>(file, QSettings::IniFormat);
    key->setIniCodec("UTF-8");
    return key;
}

// The stand-in ends as the package does: 0 once its work is in the key, 1603 when it is not.
// The settings class keeps the first error it met, so a key file that read badly (a format
// error) still says so after a write that took; what the file holds then decides.
int endOfWork(std::unique_ptr<QSettings> key, const QString &root, const QString &features)
{
    key->sync();
    const QSettings::Status status = key->status();
    key.reset();
    if (status == QSettings::NoError)
        return 0;
    if (status != QSettings::FormatError)
        return kExitInstallFailure;
    const auto written = openPackageKeyForWriting(root);
    return written->status() == QSettings::NoError &&
                   featureText(deployedFeatures(*written)) == features
               ? 0
               : kExitInstallFailure;
}

// The outcome that SIM_INSTALL_RESULT asks for, once the work's time has passed. Returns
// normally only when the work is to be recorded.
void failIfAsked()
{
    const QString result = qEnvironmentVariable("SIM_INSTALL_RESULT");
    if (result == QLatin1String("hang"))
        hangForever();
    waitTheInstallTime();
    if (result == QLatin1String("crash"))
        std::abort();
    if (result == QLatin1String("fail"))
        std::exit(kExitInstallFailure);
}

int install(const QString &root, bool driver, bool utility)
{
    failIfAsked();
    auto key = openPackageKeyForWriting(root);
    QStringList features = deployedFeatures(*key);
    if (driver)
        features << kDriverFeature;
    if (utility)
        features << kUtilityFeature;
    key->setValue(QStringLiteral("DeployedFeatures"), featureText(features));
    key->setValue(QStringLiteral("InstallationPath"),
                  QStringLiteral("C:\\KQZ\\KQZ_Chipset_Drivers"));
    return endOfWork(std::move(key), root, featureText(features));
}

int removeUtility(const QString &root)
{
    failIfAsked();
    if (!QFile::exists(sim::registryFile(root, rules::packageKeyFor(platform::cpuArchitecture()))))
        return 0; // nothing installed, nothing to remove
    auto key = openPackageKeyForWriting(root);
    QStringList features = deployedFeatures(*key);
    const int before = features.size();
    features.erase(std::remove_if(features.begin(), features.end(),
                                  [](const QString &name) {
                                      return name.compare(kUtilityFeature, Qt::CaseInsensitive) ==
                                             0;
                                  }),
                   features.end());
    if (features.size() != before)
        key->setValue(QStringLiteral("DeployedFeatures"), featureText(features));
    return endOfWork(std::move(key), root, featureText(features));
}

int extract(const QString &root)
{
    waitTheInstallTime();
    QFile marker(root + QStringLiteral("/extract-finished"));
    return marker.open(QIODevice::WriteOnly) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(dropMessage);
    QCoreApplication app(argc, argv);

    const QString ownPath = QCoreApplication::applicationFilePath();
    QString root = qEnvironmentVariable("RAID_INSTALLER_SIM_ROOT");
    if (root.isEmpty()) {
        root = deduceRoot(ownPath);
        // The shared simulated-machine code reads the root from here; set, it stays silent.
        qputenv("RAID_INSTALLER_SIM_ROOT", QFile::encodeName(root));
    }

    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    appendCall(root, ownPath, args);

    // A removal first: its target came from the front end's own command line and is one product
    // name, whatever words it holds.
    const int removal = args.indexOf(QRegularExpression(QStringLiteral("^/[xX]$")));
    if (removal >= 0) {
        if (args.value(removal + 1).isEmpty())
            return kExitInvalidCommandLine;
        return removeUtility(root);
    }

    const QStringList all = words(args);
    if (all.contains(QStringLiteral("EXTRACTONLY=1")))
        return extract(root);

    const bool driver = all.contains(QStringLiteral("SETKQZ_RAID=YES"));
    const bool utility = all.contains(QStringLiteral("SETRAIDMORVO=YES"));
    if (driver || utility)
        return install(root, driver, utility);
    return 0;
}
