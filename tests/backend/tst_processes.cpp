// The real backend in a process of its own (backend-driver), with a real argument list, on a
// fresh simulated Windows machine: what it starts (calls.log), what it writes (restart.log,
// opened-urls.log) and what it reads from the package key.
#include "Rules.h"
#include "SimMachine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

// One line of calls.log, as calls() reads it back: the simulated programs note there how they were
// started, so a test checks the real command and not the backend's idea of it.
struct Call
{
    // Compared with machine.path(...), so this is the full path on the host and not a Windows
    // path.
    QString program;
    // The argument elements as the program received them, without the program itself. A text that
    // was split or joined on the way shows up as a different number of elements.
    QStringList args;
};

// What one driver process left behind, filled by FreshMachine::run().
struct Run
{
    // Stays -1 when the driver did not start, crashed or ran into the time limit, so a comparison
    // with 0 catches all of these.
    int exitCode = -1;
    QStringList lines; // "slot=result", one per step
    // The whole life of the driver process, its start-up included, not the time of a single step.
    qint64 milliseconds = 0;
};

// A fresh simulated machine made by make-sim-root, with the driver copied to the front end's
// folder. The root's path has blanks, so every test also starts programs from such a folder.
class FreshMachine
{
public:
    // A constructor has no result to return, so each failure leaves m_root empty and isReady()
    // answers false; a test must ask that before it uses any path. The second parameter decides
    // where the driver is copied to, and with it the folder from which the backend sets out to
    // find the package program.
    explicit FreshMachine(const QStringList &options = {},
                          const QString &frontEndFolder = QStringLiteral("C/KQZ/Bin"))
        : m_dir(QDir::tempPath() + QStringLiteral("/backend sim root XXXXXX"))
    {
        QProcess make;
        // The tool's error output goes straight to the test's own, so a failed set-up can be read
        // in the test log.
        make.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The options come first, the two fixed arguments last: the folder to fill and the build
        // folder.
        make.start(QStringLiteral(MAKE_SIM_ROOT),
                   options + QStringList{m_dir.path(), QStringLiteral(BUILD_DIR)});
        // waitForFinished() is false for a program that could not be started as well as for one
        // that takes longer than a minute.
        if (!make.waitForFinished(60000) || make.exitCode() != 0)
            return;
        // Links in the temporary folder's path are resolved here, because the tests compare paths
        // as plain text with those the started programs report. The result is empty if the folder
        // does not exist, which again counts as not ready.
        m_root = QFileInfo(m_dir.path()).canonicalFilePath();
        // Succeeds when the folder is already there and creates it when a test asks for one of its
        // own.
        QDir().mkpath(path(frontEndFolder));
        m_frontEnd = path(frontEndFolder + QStringLiteral("/backend-driver"));
        // The copy keeps the permissions of the source, so it can be executed without a further
        // step. A copy that fails takes back the readiness set above.
        if (!QFile::copy(QStringLiteral(BACKEND_DRIVER), m_frontEnd))
            m_root.clear();
    }

    bool isReady() const { return !m_root.isEmpty(); }
    QString root() const { return m_root; }
    // Plain joining, with forward slashes and drives as folders: path("C/KQZ/Bin") is
    // "<root>/C/KQZ/Bin". Nothing is checked or created.
    QString path(const QString &relative) const { return m_root + QLatin1Char('/') + relative; }

    // The package key as the machine with that architecture sees it (default: the host's).
    QString keyFile(const QString &architecture = QString()) const
    {
        // Two steps: the rules turn the architecture into the name of the key, and the simulation
        // turns that name into a file under the root. A test that passes another architecture than
        // the machine's therefore writes to a key the backend must not see.
        return sim::registryFile(
            m_root, rules::packageKeyFor(architecture.isEmpty() ? QSysInfo::currentCpuArchitecture()
                                                                : architecture));
    }

    // Adds to the key file and leaves values of other names in it alone. The settings object
    // writes the file out when it is destroyed at the end of the call, so the values are on disk
    // before a driver starts.
    void writeKey(const QVariantMap &values, const QString &architecture = QString()) const
    {
        QSettings key(keyFile(architecture), QSettings::IniFormat);
        // Has to come before the first value is read or written, since it governs how the file's
        // text is decoded and encoded.
        key.setIniCodec("UTF-8");
        // A text with a comma is written in quotes and stays one text: KQZ_RAID,RAIDMORVO comes
        // back as a single value, not as a list of two.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            key.setValue(it.key(), it.value());
    }

    // Replaces the whole content of an existing file. QVERIFY returns from the function it stands
    // in, so a failure here is recorded but ends only this helper, and the calling test goes on;
    // this is also why the helper returns nothing.
    void writeFile(const QString &relative, const QByteArray &content) const
    {
        // Opening a file for writing does not create its folder, and folders such as "policy" may
        // not exist yet.
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile file(path(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Empty content is allowed and leaves an empty file, which is how the marker files are
        // made. The data is flushed when the file object goes out of scope.
        file.write(content);
    }

    // A program of the machine replaced by a shell script of the test's own.
    void replaceProgram(const QString &relative, const QByteArray &script) const
    {
        // The removal proves that the machine had a program at this path, so a mistyped name fails
        // here instead of adding a script that nobody starts. It also keeps the write from
        // following a link to a file outside the machine.
        QVERIFY(QFile::remove(path(relative)));
        writeFile(relative, script);
        // A newly written file has no execute permission, and without it the backend's start would
        // fail.
        QVERIFY(QFile::setPermissions(path(relative),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // Runs one driver to its end and returns what it printed. Every call is a new process on the
    // same machine: the key, calls.log and the marker files carry over to the next run, while the
    // ticks and the watched child do not.
    Run run(const QStringList &script, const QStringList &arguments,
            const QMap<QString, QString> &environment = {}) const
    {
        // The defaults are set first and the test's own entries last, so a test can override each
        // of them.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("RAID_INSTALLER_SIM_ROOT"), m_root);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimeDir.path());
        // The simulated installer ends without delay unless a test asks for more. Tests that must
        // see isRunning=1 before the end pass 0.5.
        env.insert(QStringLiteral("SIM_INSTALL_SECONDS"), QStringLiteral("0"));
        // A value left in the environment of whoever runs the tests must not decide how an install
        // ends.
        env.remove(QStringLiteral("SIM_INSTALL_RESULT"));
        // The steps are separated by line breaks, so no step may contain one.
        env.insert(QStringLiteral("BACKEND_DRIVER_SCRIPT"), script.join(QLatin1Char('\n')));
        for (auto it = environment.cbegin(); it != environment.cend(); ++it) {
            // A null text removes the variable, an empty but non-null one sets it to nothing. The
            // "unset" row of logFile and the rows of howTheChildEnded without a result depend on
            // the difference.
            if (it.value().isNull())
                env.remove(it.key());
            else
                env.insert(it.key(), it.value());
        }

        Run result;
        QProcess driver;
        driver.setProcessEnvironment(env);
        driver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        // Program and arguments are handed over separately and no shell is involved, so quotes,
        // blanks and line breaks reach the driver as the test wrote them.
        driver.start(m_frontEnd, arguments);
        // Longer than the 30 s after which one of the driver's own waits gives up, so a single
        // stuck wait is reported as "timeout" in the output instead of ending here. A driver still
        // running at the limit is killed when the process object is destroyed.
        if (driver.waitForFinished(90000) && driver.exitStatus() == QProcess::NormalExit)
            result.exitCode = driver.exitCode();
        result.milliseconds = clock.elapsed();
        // Dropping empty parts removes only the piece after the last line break: a void slot still
        // prints "slot=", so each step keeps its line and the positions match the script.
        result.lines = QString::fromUtf8(driver.readAllStandardOutput())
                           .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return result;
    }

    // The programs started so far on this machine, in the order of the log and over all runs.
    QList<Call> calls() const
    {
        QList<Call> result;
        QFile log(path(QStringLiteral("calls.log")));
        // No log means that no program was started, which is a valid answer and not an error.
        if (!log.open(QIODevice::ReadOnly))
            return result;
        // One JSON object per line. JSON writes a line break inside a text as an escape, so
        // splitting at the raw ones is right even when a path contains one.
        for (const QByteArray &line : log.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            // A line that is not valid JSON gives an empty object and so a call without program or
            // arguments. It still counts, and makes the comparison fail rather than vanish.
            const QJsonObject call = QJsonDocument::fromJson(line).object();
            QStringList args;
            for (const QJsonValue &arg : call.value(QStringLiteral("args")).toArray())
                args << arg.toString();
            result << Call{call.value(QStringLiteral("program")).toString(), args};
        }
        return result;
    }

    // Empty for a missing file as well as for an empty one. Tests use that to check that nothing
    // was logged; to wait for a file to appear they use waitForFile().
    QString readFile(const QString &relative) const
    {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    // Removed with everything in it when the machine is destroyed, so a child that outlives its
    // test must not count on the folder.
    QTemporaryDir m_dir;
    QTemporaryDir m_runtimeDir; // private to its user, as the toolkit wants it
    // Empty until the machine is complete; isReady() reads nothing else.
    QString m_root;
    QString m_frontEnd;
};

// Paths that begin with "C/" are relative to the machine's root and go through path() before use.
// Those that begin with "C:\\" are texts as Windows writes them: they appear in arguments and
// values and are never opened by the tests.
const QString kPackageProgram = QStringLiteral("C/KQZ/Packages/KQZ_Chipset_Drivers.exe");
const QString kMsiExec = QStringLiteral("C/Windows/System32/MsiExec.exe");
const QString kExtractProgram =
    QStringLiteral("C/KQZ/ChipsetDriversExtract/MSIFiles/Packages/KQZ_Chipset_Drivers.exe");
const QString kMsiDatabase =
    QStringLiteral("C:\\KQZ\\KQZ_Chipset_Drivers\\KQZ_Chipset_Drivers.msi");
// Serves both as a value that a test writes to make the package count as installed and as the
// value expected after a simulated install.
const QString kInstalledPath = QStringLiteral("C:\\KQZ\\KQZ_Chipset_Drivers");

// For files made by a process that the test did not start itself and so cannot wait for. It tells
// only that the file exists, not that its content is complete.
bool waitForFile(const QString &path, int milliseconds = 30000)
{
    QElapsedTimer clock;
    clock.start();
    // Existence is asked before the clock, so a file that is already there is found even with a
    // limit of 0.
    while (!QFile::exists(path)) {
        if (clock.elapsed() > milliseconds)
            return false;
        QTest::qSleep(20);
    }
    return true;
}

} // namespace

// A macro and not a function, because QVERIFY2 leaves the function it is written in. Inside a
// helper it would return to the test, which would then go on with an empty root.
#define REQUIRE_MACHINE(machine) QVERIFY2((machine).isReady(), "make-sim-root failed")

// Qt Test calls each private slot once, or once per row when a slot of the same name with "_data"
// supplies rows. The class has no members, and each call builds its own FreshMachine, so neither
// tests nor rows depend on what ran before them.
class ProcessesTest : public QObject
{
    Q_OBJECT

private slots:
    void installCommand_data();
    void installCommand();
    void installRegistersTheTickedComponents();
    void secondInstallRebuildsTheWindowsInstallerCommand();
    void packageProgramFromAnOddFolder_data();
    void packageProgramFromAnOddFolder();
    void uninstallCommand_data();
    void uninstallCommand();
    void uninstallTargetRefused_data();
    void uninstallTargetRefused();
    void missingProgram_data();
    void missingProgram();
    void runningAndTerminating();
    void howTheChildEnded_data();
    void howTheChildEnded();
    void terminatingAChildThatIgnoresTheRequest();
    void screenSize();
    void extractOnlyCommand();
    void extractionOutlivesTheFrontEnd();
    void registryReads_data();
    void registryReads();
    void restart_data();
    void restart();
    void logFile_data();
    void logFile();
    void operatingSystemGeneration_data();
    void operatingSystemGeneration();
    void startValuesFromTheCommandLine_data();
    void startValuesFromTheCommandLine();
};

// Each row spells out the complete expected command. On the package route all properties travel in
// one argument after "/v", blanks included; on the Windows Installer route each property is an
// argument of its own.
void ProcessesTest::installCommand_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("choices");     // steps before the install
    QTest::addColumn<QString>("architecture");    // system/cpuArchitecture, empty: the host's
    QTest::addColumn<QString>("keyArchitecture"); // whose key the values are written to
    QTest::addColumn<QVariantMap>("key");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("args");

    // The usual command line: both components offered, with SATA as the storage mode.
    const QStringList bothSata{"/SETKQZ_RAID", "/SETRAIDMORVO", "/SET_RAIDSATA"};
    QTest::addRow("package route: both, SATA, nothing installed")
        << bothSata << QStringList{} << QString() << QString() << QVariantMap{} << kPackageProgram
        << QStringList{"/S", "/v QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES SET_RAIDSATA=YES /qr",
                       "/clone_wait"};
    // The value iamlaunchedfrom picks the route: a folder under C:\KQZ leads to MsiExec with the
    // package's database, in whatever case the letters are.
    QTest::addRow("windows installer route: launched from c:\\kqz in small letters")
        << bothSata << QStringList{} << QString() << QString()
        << QVariantMap{{"iamlaunchedfrom", "c:\\kqz\\chipsetdriversextract"}} << kMsiExec
        << QStringList{"/i",
                       kMsiDatabase,
                       "QTLAUNCH=1",
                       "SETKQZ_RAID=YES",
                       "SETRAIDMORVO=YES",
                       "SET_RAIDSATA=YES",
                       "/qr"};
    // The folder is called KQZ too, but on another drive and below another folder, so the package
    // program is used.
    QTest::addRow("package route: launched from another folder")
        << bothSata << QStringList{} << QString() << QString()
        << QVariantMap{{"iamlaunchedfrom", "D:\\Downloads\\KQZ"}} << kPackageProgram
        << QStringList{"/S", "/v QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES SET_RAIDSATA=YES /qr",
                       "/clone_wait"};
    // InstallationPath marks the package as installed, and then ADDLOCAL names the ticked feature.
    // The storage mode belongs to the driver: with that unticked, /SET_RAIDNVME leaves no trace in
    // the command.
    QTest::addRow("utility only, installed: storage mode ignored")
        << QStringList{"/SETKQZ_RAID", "/SETRAIDMORVO", "/SET_RAIDNVME"}
        << QStringList{"getDriverCheckboxStatus|false"} << QString() << QString()
        << QVariantMap{{"InstallationPath", kInstalledPath}} << kPackageProgram
        << QStringList{"/S", "/v QTLAUNCH=1 SETRAIDMORVO=YES ADDLOCAL=RAIDMORVO /qr",
                       "/clone_wait"};
    // Installed as in the row before, but the driver alone and without a storage mode gets no
    // ADDLOCAL.
    QTest::addRow("driver only, no storage mode, installed: no ADDLOCAL")
        << QStringList{"/SETKQZ_RAID"} << QStringList{"getDriverCheckboxStatusForMorvo|false"}
        << QString() << QString() << QVariantMap{{"InstallationPath", kInstalledPath}}
        << kPackageProgram << QStringList{"/S", "/v QTLAUNCH=1 SETKQZ_RAID=YES /qr", "/clone_wait"};
    // C:\KQZ itself counts as a place below which the package was launched. ADDLOCAL comes after
    // the storage mode and lists both features in one argument, separated by a comma.
    QTest::addRow("both ticked, NVMe, installed, windows installer route")
        << QStringList{"/SETKQZ_RAID", "/SETRAIDMORVO", "/SET_RAIDNVME"} << QStringList{}
        << QString() << QString()
        << QVariantMap{{"InstallationPath", kInstalledPath}, {"iamlaunchedfrom", "C:\\KQZ"}}
        << kMsiExec
        << QStringList{"/i",
                       kMsiDatabase,
                       "QTLAUNCH=1",
                       "SETKQZ_RAID=YES",
                       "SETRAIDMORVO=YES",
                       "SET_RAIDNVME=YES",
                       "ADDLOCAL=KQZ_RAID,RAIDMORVO",
                       "/qr"};
    // Without any switch both components are still installed: they are ticked from the start, and
    // the command line decides only what is offered. No storage mode was given, so none is passed
    // on.
    QTest::addRow("choices count whether offered or not")
        << QStringList{} << QStringList{} << QString() << QString() << QVariantMap{}
        << kPackageProgram
        << QStringList{"/S", "/v QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES /qr", "/clone_wait"};
    // The driver is unticked and ticked again, and ends up in the command.
    QTest::addRow("the last choice counts")
        << QStringList{"/SETKQZ_RAID", "/SETRAIDMORVO"}
        << QStringList{"getDriverCheckboxStatus|false", "getDriverCheckboxStatus|true",
                       "getDriverCheckboxStatusForMorvo|false"}
        << QString() << QString() << QVariantMap{} << kPackageProgram
        << QStringList{"/S", "/v QTLAUNCH=1 SETKQZ_RAID=YES /qr", "/clone_wait"};
    // The install is still started, but without even the silent switch "/S".
    QTest::addRow("nothing ticked: package program without arguments")
        << QStringList{"/SETKQZ_RAID", "/SETRAIDMORVO"}
        << QStringList{"getDriverCheckboxStatus|false", "getDriverCheckboxStatusForMorvo|false"}
        << QString() << QString() << QVariantMap{} << kPackageProgram << QStringList{};
    // The architecture column sets up the machine, the one after it chooses the key that is
    // written. Here they agree, so the value is seen and the route is the Windows Installer's.
    QTest::addRow("32-bit machine reads the plain key")
        << QStringList{} << QStringList{} << "x86"
        << "x86" << QVariantMap{{"iamlaunchedfrom", "C:\\KQZ\\ChipsetDriversExtract"}} << kMsiExec
        << QStringList{"/i", kMsiDatabase, "QTLAUNCH=1", "SETKQZ_RAID=YES", "SETRAIDMORVO=YES",
                       "/qr"};
    // The same value as in the row before, now in the key of the other architecture. It must stay
    // unseen, which shows as the package route.
    QTest::addRow("32-bit machine does not see the WOW6432Node key")
        << QStringList{} << QStringList{} << "x86"
        << "x86_64" << QVariantMap{{"iamlaunchedfrom", "C:\\KQZ\\ChipsetDriversExtract"}}
        << kPackageProgram
        << QStringList{"/S", "/v QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES /qr", "/clone_wait"};
    // The mirror image of the row before.
    QTest::addRow("64-bit machine does not see the plain key")
        << QStringList{} << QStringList{} << "x86_64"
        << "x86" << QVariantMap{{"iamlaunchedfrom", "C:\\KQZ\\ChipsetDriversExtract"}}
        << kPackageProgram
        << QStringList{"/S", "/v QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES /qr", "/clone_wait"};
}

void ProcessesTest::installCommand()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, choices);
    QFETCH(QString, architecture);
    QFETCH(QString, keyArchitecture);
    QFETCH(QVariantMap, key);
    QFETCH(QString, program);
    QFETCH(QStringList, args);

    // An empty architecture leaves the option out. keyFile() then falls back to the host's too, so
    // the two stay in step.
    const FreshMachine machine(architecture.isEmpty() ? QStringList{}
                                                      : QStringList{"--arch", architecture});
    REQUIRE_MACHINE(machine);
    // Rows without values leave the key as make-sim-root left it.
    if (!key.isEmpty())
        machine.writeKey(key, keyArchitecture);

    // Waiting for the child to end is part of the script because the driver would otherwise exit
    // while the program may not yet have written its line to calls.log.
    const Run run =
        machine.run(choices + QStringList{"toInvokeExeForInstall", "waitWhileRunning"}, arguments);
    QCOMPARE(run.exitCode, 0);
    // Each choice is a step and prints a line of its own, so the lines of interest begin after
    // them.
    QCOMPARE(run.lines.mid(choices.size()),
             (QStringList{"toInvokeExeForInstall=1", "waitWhileRunning=ended"}));
    const QList<Call> calls = machine.calls();
    // Shows that exactly one program was started, and protects at(0), which may not be used on an
    // empty list.
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.at(0).program, machine.path(program));
    QCOMPARE(calls.at(0).args, args);
}

// What the demo relies on: an install on a bare machine registers what was ticked.
void ProcessesTest::installRegistersTheTickedComponents()
{
    const FreshMachine machine;
    REQUIRE_MACHINE(machine);
    // The first two queries prove that the machine starts out bare; otherwise the later answers
    // would prove nothing. Half a second keeps the child alive long enough for isRunning to report
    // 1.
    const Run run = machine.run(
        {"isDriverInstalled", "isDriverInstalled|RAIDMORVO", "toInvokeExeForInstall", "isRunning",
         "waitWhileRunning", "isDriverInstalled|KQZ_RAID", "isDriverInstalled|RAIDMORVO",
         "isDriverInstalled"},
        {"/SETKQZ_RAID", "/SETRAIDMORVO", "/SET_RAIDSATA"}, {{"SIM_INSTALL_SECONDS", "0.5"}});
    QCOMPARE(run.lines, (QStringList{"isDriverInstalled=false", "isDriverInstalled=false",
                                     "toInvokeExeForInstall=1", "isRunning=1",
                                     "waitWhileRunning=ended", "isDriverInstalled=true",
                                     "isDriverInstalled=true", "isDriverInstalled=true"}));
    QSettings key(machine.keyFile(), QSettings::IniFormat);
    // An unquoted list would be read as two texts, and a list of two converts to an empty text, so
    // this comparison also fails if the quotes were lost.
    QCOMPARE(key.value("DeployedFeatures").toString(), QStringLiteral("KQZ_RAID,RAIDMORVO"));
    QCOMPARE(key.value("InstallationPath").toString(), kInstalledPath);
    // Kept as the package keeps it: one quoted comma text, backslashes escaped.
    const QString text = machine.readFile(QDir(machine.root()).relativeFilePath(machine.keyFile()));
    QVERIFY2(text.contains("DeployedFeatures=\"KQZ_RAID,RAIDMORVO\"\n"), qPrintable(text));
    // Four backslashes in the source are two in the file, which stand for one in the path.
    QVERIFY2(text.contains("InstallationPath=C:\\\\KQZ\\\\KQZ_Chipset_Drivers\n"),
             qPrintable(text));
}

// A retry after a failed start must not carry the previous attempt's arguments.
void ProcessesTest::secondInstallRebuildsTheWindowsInstallerCommand()
{
    // The value that selects the Windows Installer route is put into the key while the machine is
    // made.
    const FreshMachine machine({"--launched-from", "C:\\KQZ\\ChipsetDriversExtract"});
    REQUIRE_MACHINE(machine);
    // Both installs happen in one driver process, since only there could arguments of the first
    // still be held when the second is put together. Between them the driver is unticked.
    const Run run =
        machine.run({"toInvokeExeForInstall", "waitWhileRunning", "getDriverCheckboxStatus|false",
                     "toInvokeExeForInstall", "waitWhileRunning"},
                    {"/SETKQZ_RAID", "/SETRAIDMORVO"});
    QCOMPARE(run.lines, (QStringList{"toInvokeExeForInstall=1", "waitWhileRunning=ended",
                                     "getDriverCheckboxStatus=false", "toInvokeExeForInstall=1",
                                     "waitWhileRunning=ended"}));
    const QList<Call> calls = machine.calls();
    QCOMPARE(calls.size(), 2);
    // The package is not registered yet, so there is no ADDLOCAL.
    QCOMPARE(calls.at(0).args, (QStringList{"/i", kMsiDatabase, "QTLAUNCH=1", "SETKQZ_RAID=YES",
                                            "SETRAIDMORVO=YES", "/qr"}));
    // The first install registered the package, so the second names its features.
    QCOMPARE(calls.at(1).program, machine.path(kMsiExec));
    // SETKQZ_RAID=YES from the first attempt is gone, and no property appears twice.
    QCOMPARE(calls.at(1).args, (QStringList{"/i", kMsiDatabase, "QTLAUNCH=1", "SETRAIDMORVO=YES",
                                            "ADDLOCAL=RAIDMORVO", "/qr"}));
}

// The package program is found beside the front end's folder whatever that folder is called,
// and started directly: a shell would have acted on the name and created a "touched" file.
void ProcessesTest::packageProgramFromAnOddFolder_data()
{
    // The folder, relative to the root, that the driver is copied to and started from.
    QTest::addColumn<QString>("folder");

    QTest::addRow("blanks and brackets") << "C/KQZ/Front End (x86)";
    QTest::addRow("quotes, semicolon, & and |") << "C/KQZ/it's \"a\"; b & c | d";
    // The names are working shell commands: whatever expanded them would leave a file touched-1 or
    // touched-2.
    QTest::addRow("$() and backticks") << "C/KQZ/$(touch touched-1) `touch touched-2`";
    // A shell would end the command at the line break and take the rest as a redirection into a
    // file.
    QTest::addRow("newline and redirection") << "C/KQZ/first\nsecond >touched-3";
    QTest::addRow("non-ASCII") << QString::fromUtf8("C/KQZ/Ünïcödé 製品");
    QTest::addRow("Windows expansions") << "C/KQZ/%PATH% !x! ^& x";
}

void ProcessesTest::packageProgramFromAnOddFolder()
{
    QFETCH(QString, folder);

    const FreshMachine machine({}, folder);
    REQUIRE_MACHINE(machine);
    // The root's own blanks are part of what is tested, so their presence is checked and not
    // assumed.
    QVERIFY(machine.root().contains(QLatin1Char(' ')));
    // /SETKQZ_RAID only offers the driver; the utility stays ticked, and so both properties are
    // expected below.
    const Run run = machine.run({"toInvokeExeForInstall", "waitWhileRunning"}, {"/SETKQZ_RAID"});
    QCOMPARE(run.lines, (QStringList{"toInvokeExeForInstall=1", "waitWhileRunning=ended"}));
    const QList<Call> calls = machine.calls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.at(0).program, machine.path(kPackageProgram));
    QCOMPARE(
        calls.at(0).args,
        (QStringList{"/S", "/v QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES /qr", "/clone_wait"}));
    // A stray command would create its file in its current folder. The driver inherits the test's,
    // and the other two are the folders a program could plausibly have been started in.
    for (const QString &where : {machine.root(), machine.path("C/KQZ"), QDir::currentPath()})
        QVERIFY2(QDir(where).entryList({"touched*"}).isEmpty(), qPrintable(where));
}

// The target came as one argument and goes on as one, byte for byte.
void ProcessesTest::uninstallCommand_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("target");

    // A product code is the plain case; the rows after it hold characters that a shell or a
    // command line gives a meaning to.
    QTest::addRow("product code") << QStringList{"/U", "{0B5D1E2A-1111-2222-3333-444455556666}"}
                                  << "{0B5D1E2A-1111-2222-3333-444455556666}";
    QTest::addRow("blanks, apostrophes, semicolons and $()")
        << QStringList{"/U", "KQZ RAID 'Utility'; rm -rf $(whoami) `id` & echo"}
        << "KQZ RAID 'Utility'; rm -rf $(whoami) `id` & echo";
    QTest::addRow("non-ASCII") << QStringList{"/U", QString::fromUtf8("Ütilität für RAID 製品")}
                               << QString::fromUtf8("Ütilität für RAID 製品");
    // In the quoting rules of a Windows command line a backslash before a closing quote escapes
    // it, so a target that ends in one is easily damaged.
    QTest::addRow("trailing backslash")
        << QStringList{"/U", "C:\\KQZ\\x.msi\\"} << "C:\\KQZ\\x.msi\\";
    // The text "/i" and "/l*v" after blanks must stay inside the target. Split off, they would be
    // options of the Windows Installer.
    QTest::addRow("pipe, redirection and options after blanks")
        << QStringList{"/U", "{A} | tee x > y /i C:\\evil.msi /l*v log"}
        << "{A} | tee x > y /i C:\\evil.msi /l*v log";
    QTest::addRow("Windows expansions")
        << QStringList{"/U", "%PATH% !x! ^& %%"} << "%PATH% !x! ^& %%";
    // The program's own path is the first word, "/U" the second and the target the third.
    QTest::addRow("a fourth word is ignored")
        << QStringList{"/U", "{PRODUCT}", "/SET_RAIDNVME"} << "{PRODUCT}";
}

void ProcessesTest::uninstallCommand()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, target);

    const FreshMachine machine;
    REQUIRE_MACHINE(machine);
    // Both components are registered beforehand, so the effect of the removal can be read from the
    // key.
    machine.writeKey(
        {{"DeployedFeatures", "KQZ_RAID,RAIDMORVO"}, {"InstallationPath", kInstalledPath}});
    // Half a second keeps the simulated removal alive until isRunning has been asked.
    const Run run = machine.run({"getCommandLineArguments", "toInvokeExeForUninstall", "isRunning",
                                 "waitWhileRunning", "isDriverInstalled|RAIDMORVO",
                                 "isDriverInstalled|KQZ_RAID"},
                                arguments, {{"SIM_INSTALL_SECONDS", "0.5"}});
    // The simulated removal takes the utility out of the key and leaves the driver.
    QCOMPARE(run.lines, (QStringList{"getCommandLineArguments=true", "toInvokeExeForUninstall=1",
                                     "isRunning=1", "waitWhileRunning=ended",
                                     "isDriverInstalled=false", "isDriverInstalled=true"}));
    const QList<Call> calls = machine.calls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.at(0).program, machine.path(kMsiExec));
    // Exactly three elements, however many blanks the target contains.
    QCOMPARE(calls.at(0).args, (QStringList{"/x", target, "/qn"}));
}

// "/U" alone names nothing to remove; a target with a quote or a control character is no
// product code or path, and the Windows Installer would read it as several arguments. Nothing
// may be started, and the start reports failure.
void ProcessesTest::uninstallTargetRefused_data()
{
    QTest::addColumn<QStringList>("arguments");

    // The list ends after the switch, so there is no element to take a target from.
    QTest::addRow("/U alone") << QStringList{"/U"};
    // Differs from the row before: the element exists but is empty.
    QTest::addRow("an empty target") << QStringList{"/U", ""};
    // In a command line the quote would close the quoted target, and what follows it would be read
    // as further options.
    QTest::addRow("quotes around options")
        << QStringList{"/U", "{X}\" /i C:\\Users\\Public\\evil.msi /qn \""};
    QTest::addRow("a quote escaped the C runtime's way") << QStringList{"/U", "{X}\\\" /l*v x"};
    // A control character is refused as such, without any quote in the text.
    QTest::addRow("a line break") << QStringList{"/U", "{X}\n/i evil.msi"};
    QTest::addRow("a tab") << QStringList{"/U", "{X}\t/i"};
}

void ProcessesTest::uninstallTargetRefused()
{
    QFETCH(QStringList, arguments);

    const FreshMachine machine;
    REQUIRE_MACHINE(machine);
    // The package is registered, so the refusal cannot be put down to a machine with nothing to
    // remove.
    machine.writeKey(
        {{"DeployedFeatures", "KQZ_RAID,RAIDMORVO"}, {"InstallationPath", kInstalledPath}});
    // The last step asks about an element that holds "/U", to show that a removal offers no
    // driver.
    const Run run = machine.run({"getCommandLineArguments", "toInvokeExeForUninstall", "isRunning",
                                 "toDisplaySupportedDrivers|1|/SETKQZ_RAID"},
                                arguments);
    QCOMPARE(run.exitCode, 0);
    // The command line still counts as a removal although its target is refused: the first answer
    // is true and only the start answers 0.
    QCOMPARE(run.lines, (QStringList{"getCommandLineArguments=true", "toInvokeExeForUninstall=0",
                                     "isRunning=0", "toDisplaySupportedDrivers=false"}));
    // The answers above come from the backend itself; the log shows independently that no program
    // ran.
    QVERIFY(machine.calls().isEmpty());
}

void ProcessesTest::missingProgram_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QStringList>("arguments");
    // Name of the slot to call, also used to build the line expected from it.
    QTest::addColumn<QString>("start");

    QTest::addRow("package program")
        << kPackageProgram << QStringList{"/SETKQZ_RAID"} << "toInvokeExeForInstall";
    QTest::addRow("windows installer on removal")
        << kMsiExec << QStringList{"/U", "{PRODUCT}"} << "toInvokeExeForUninstall";
}

void ProcessesTest::missingProgram()
{
    QFETCH(QString, missing);
    QFETCH(QStringList, arguments);
    QFETCH(QString, start);

    const FreshMachine machine;
    REQUIRE_MACHINE(machine);
    // Fails the test if the program was not there in the first place, since its absence would then
    // prove nothing.
    QVERIFY(QFile::remove(machine.path(missing)));
    const Run run = machine.run({"getCommandLineArguments", start, "isRunning"}, arguments);
    QCOMPARE(run.exitCode, 0);
    // The first line is left out because its answer differs between the rows: false for the
    // install, true for the removal.
    QCOMPARE(run.lines.mid(1), (QStringList{start + "=0", "isRunning=0"}));
    // Known at once, not after the 30 s wait for a start.
    QVERIFY2(run.milliseconds < 15000, qPrintable(QString::number(run.milliseconds)));
}

void ProcessesTest::runningAndTerminating()
{
    const FreshMachine machine;
    REQUIRE_MACHINE(machine);
    // Ending the child is tried in all three states: before any was started, while one runs, and
    // after it is gone. The first and the last must change nothing. The simulated program hangs,
    // so it can only end by being stopped.
    const Run run =
        machine.run({"isRunning", "toTerminateProcess", "isRunning", "toInvokeExeForInstall",
                     "isRunning", "toTerminateProcess", "waitWhileRunning", "isRunning",
                     "toTerminateProcess", "isDriverInstalled"},
                    {"/SETKQZ_RAID"}, {{"SIM_INSTALL_RESULT", "hang"}});
    QCOMPARE(run.exitCode, 0);
    // The stopped install registered nothing, hence the last answer.
    QCOMPARE(run.lines, (QStringList{"isRunning=0", "toTerminateProcess=", "isRunning=0",
                                     "toInvokeExeForInstall=1", "isRunning=1",
                                     "toTerminateProcess=", "waitWhileRunning=ended", "isRunning=0",
                                     "toTerminateProcess=", "isDriverInstalled=false"}));
}

// How the watched child ended, as the interface reads it once the child is gone; nothing to
// read before a child was started or while it runs.
void ProcessesTest::howTheChildEnded_data()
{
    // Goes into SIM_INSTALL_RESULT; a null text leaves the variable unset and the program ends
    // normally.
    QTest::addColumn<QString>("result");
    // The command line of a removal. Empty means an install.
    QTest::addColumn<QStringList>("uninstall");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<bool>("failure");

    const QStringList install;
    const QStringList uninstall{"/U", "{PRODUCT}"};
    QTest::addRow("an install that ends well") << QString() << install << false << false;
    QTest::addRow("an install that fails") << "fail" << install << false << true;
    QTest::addRow("an install that crashes") << "crash" << install << false << true;
    // An install that was stopped counts as failed. It has to hang, or it might be over before the
    // request to stop arrives.
    QTest::addRow("an install stopped") << "hang" << install << true << true;
    QTest::addRow("a removal that ends well") << QString() << uninstall << false << false;
    QTest::addRow("a removal that fails") << "fail" << uninstall << false << true;
}

void ProcessesTest::howTheChildEnded()
{
    QFETCH(QString, result);
    QFETCH(QStringList, uninstall);
    QFETCH(bool, stop);
    QFETCH(bool, failure);
    const FreshMachine machine;
    REQUIRE_MACHINE(machine);
    const QString start = uninstall.isEmpty() ? "toInvokeExeForInstall" : "toInvokeExeForUninstall";
    // The first query comes before any child exists and must answer false.
    QStringList script{"getCommandLineArguments", "childEndedInFailure", start};
    // The query during the run is made only when the child hangs. A child that ends by itself
    // could already be gone, and the answer would then depend on timing.
    if (stop)
        script << "childEndedInFailure"
               << "toTerminateProcess";
    // The outcome is known only once the child has ended, so the wait must come before the last
    // query.
    script << "waitWhileRunning"
           << "childEndedInFailure";
    const Run run =
        machine.run(script, uninstall.isEmpty() ? QStringList{"/SETKQZ_RAID"} : uninstall,
                    {{"SIM_INSTALL_RESULT", result}});
    // Built in the same order as the script above; a step added there needs its line here.
    QStringList expected{
        QStringLiteral("getCommandLineArguments=%1").arg(uninstall.isEmpty() ? "false" : "true"),
        "childEndedInFailure=false", start + "=1"};
    if (stop)
        expected << "childEndedInFailure=false"
                 << "toTerminateProcess=";
    expected << "waitWhileRunning=ended"
             << QStringLiteral("childEndedInFailure=%1").arg(failure ? "true" : "false");
    QCOMPARE(run.lines, expected);
}

// Ending the child is not a request it may decline: a windowless installer would never see
// a request to close.
void ProcessesTest::terminatingAChildThatIgnoresTheRequest()
{
    const FreshMachine machine;
    REQUIRE_MACHINE(machine);
    // The marker file is made after the trap is set, so its existence proves that the polite
    // request would be ignored. The loop runs 1200 times 0.05 s, at least 60 s, and then lets the
    // child end even if nobody stops it.
    machine.replaceProgram(kPackageProgram,
                           "#!/bin/sh\n"
                           "trap '' TERM\n"
                           "touch \"$RAID_INSTALLER_SIM_ROOT/ignoring\"\n"
                           "i=0\n"
                           "while [ $i -lt 1200 ]; do sleep 0.05; i=$((i + 1)); done\n");
    // The driver waits for the marker before it ends the child. Its wait for the end gives up
    // after 30 s, half the life of the script, so a child that survived would print "timeout" and
    // not pass as ended.
    const Run run = machine.run({"toInvokeExeForInstall", "waitForFile|" + machine.path("ignoring"),
                                 "toTerminateProcess", "waitWhileRunning", "isRunning"},
                                {"/SETKQZ_RAID"});
    QCOMPARE(run.lines,
             (QStringList{"toInvokeExeForInstall=1", "waitForFile=found",
                          "toTerminateProcess=", "waitWhileRunning=ended", "isRunning=0"}));
}

// The offscreen platform's one screen, 800 x 600: width and height each from its own side.
void ProcessesTest::screenSize()
{
    const FreshMachine machine;
    REQUIRE_MACHINE(machine);
    const Run run = machine.run({"getScreenWidth", "getScreenHeight"}, {});
    // The two numbers differ, so swapped sides would be noticed.
    QCOMPARE(run.lines, (QStringList{"getScreenWidth=800", "getScreenHeight=600"}));
}

void ProcessesTest::extractOnlyCommand()
{
    const FreshMachine machine;
    REQUIRE_MACHINE(machine);
    // The extraction is not the child that the backend watches: the slot returns nothing, and
    // isRunning stays 0 right after it.
    const Run run = machine.run({"toExtractFiles", "isRunning"}, {"/SETKQZ_RAID"});
    QCOMPARE(run.lines, (QStringList{"toExtractFiles=", "isRunning=0"}));
    // The driver may be gone before the extraction has written its line, so the log is read only
    // once this file exists.
    QVERIFY2(waitForFile(machine.path("extract-finished")), "the extraction did not finish");
    const QList<Call> calls = machine.calls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.at(0).program, machine.path(kExtractProgram));
    // The ticks play no part, and there is no "/clone_wait", unlike in an install.
    QCOMPARE(calls.at(0).args, (QStringList{"/S", "/v EXTRACTONLY=1 /qr"}));
}

// The close paths start the extraction and quit at once: the child must go on without the
// front end, must not keep the single-instance name taken, and must not die writing output
// that nobody reads. The extraction here waits for the test's word, then writes and ends.
void ProcessesTest::extractionOutlivesTheFrontEnd()
{
    const FreshMachine machine;
    REQUIRE_MACHINE(machine);
    // The script reports its process number, waits at most 60 s for the file go-on, then writes to
    // both outputs and only after that creates extract-finished. If writing without a reader kills
    // it, that last file never appears.
    machine.replaceProgram(kExtractProgram,
                           "#!/bin/sh\n"
                           "echo $$ >\"$RAID_INSTALLER_SIM_ROOT/extract.pid\"\n"
                           "i=0\n"
                           "while [ ! -e \"$RAID_INSTALLER_SIM_ROOT/go-on\" ] && [ $i -lt 1200 ];"
                           " do\n"
                           "  sleep 0.05; i=$((i + 1))\n"
                           "done\n"
                           "echo 'standard output after the front end ended'\n"
                           "echo 'standard error after the front end ended' >&2\n"
                           "touch \"$RAID_INSTALLER_SIM_ROOT/extract-finished\"\n");
    // Let the child end with the test, also when a check below fails (writing twice is harmless).
    const auto release =
        qScopeGuard([&machine] { QFile(machine.path("go-on")).open(QIODevice::WriteOnly); });

    // The name is taken before the extraction starts, so the child is born while the front end
    // holds it.
    const Run first = machine.run({"acquireSingleInstanceMutex", "toExtractFiles"}, {});
    QCOMPARE(first.exitCode, 0);
    QCOMPARE(first.lines, (QStringList{"acquireSingleInstanceMutex=Created", "toExtractFiles="}));
    // The name is shared with every other version of the program: it must not drift.
    QVERIFY(QFile::exists(machine.path("mutex/COMM-KQZ-APPS-DRIVER_INSTALLER.lock")));
    // The redirection creates the file before the number is written into it, so its existence is
    // awaited first and its content on the next line.
    QVERIFY(waitForFile(machine.path("extract.pid")));
    QTRY_VERIFY(!machine.readFile("extract.pid").trimmed().isEmpty());
    const pid_t child = machine.readFile("extract.pid").trimmed().toInt();
    // Signal 0 delivers nothing and only reports whether the process exists. The first driver has
    // already ended by now.
    QVERIFY2(::kill(child, 0) == 0, "the extraction ended with the front end");

    // A second driver takes the same name while the extraction is still waiting. Had the child
    // inherited the hold on it, the answer would be AlreadyExists.
    const Run next = machine.run({"acquireSingleInstanceMutex"}, {});
    QCOMPARE(next.lines, QStringList{"acquireSingleInstanceMutex=Created"});
    // Without this the answer above would prove nothing, since a dead child cannot hold the name.
    QVERIFY2(::kill(child, 0) == 0, "the extraction ended before the next start was checked");

    machine.writeFile("go-on", {});
    QVERIFY2(waitForFile(machine.path("extract-finished")),
             "the extraction died after the front end ended");
}

// The package key as INI text, the way another tool (or the real package) may have left it.
void ProcessesTest::registryReads_data()
{
    // A null array writes no file at all, an empty one would write an empty file.
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("expected"); // driver, utility, empty name, package

    // The empty name is answered with true even without a key, and so in each of the rows.
    QTest::addRow("no key") << QByteArray() << QStringList{"false", "false", "true", "false"};
    QTest::addRow("quoted comma text")
        << QByteArray(
               "[General]\nDeployedFeatures=\"KQZ_RAID,RAIDMORVO\"\nInstallationPath=C:\\\\KQZ\n")
        << QStringList{"true", "true", "true", "true"};
    // The settings class reads this as a list of two texts, and both names must still be found.
    QTest::addRow("unquoted comma list (a multi-value)")
        << QByteArray("[General]\nDeployedFeatures=KQZ_RAID, RAIDMORVO\n")
        << QStringList{"true", "true", "true", "false"};
    QTest::addRow("small letters")
        << QByteArray("[General]\nDeployedFeatures=\"kqz_raid,raidmorvo\"\n")
        << QStringList{"true", "true", "true", "false"};
    QTest::addRow("driver alone") << QByteArray("[General]\nDeployedFeatures=KQZ_RAID\n")
                                  << QStringList{"true", "false", "true", "false"};
    QTest::addRow("empty installation path") << QByteArray("[General]\nInstallationPath=\n")
                                             << QStringList{"false", "false", "true", "false"};
    // Any text at all is an installation path; only an empty value or none is not.
    QTest::addRow("installation path of a blank")
        << QByteArray("[General]\nInstallationPath=\" \"\n")
        << QStringList{"false", "false", "true", "true"};
    // Value names are not told apart by letter case on Windows.
    QTest::addRow("value names in small letters")
        << QByteArray("[General]\ndeployedfeatures=KQZ_RAID\ninstallationpath=C:\\\\KQZ\n")
        << QStringList{"true", "false", "true", "true"};
    // The path is not looked up on the disk.
    QTest::addRow("folder that does not exist")
        << QByteArray("[General]\nInstallationPath=Q:\\\\nowhere\n")
        << QStringList{"false", "false", "true", "true"};
    // The number counts as the text "0", not as false or as nothing.
    QTest::addRow("number as installation path") << QByteArray("[General]\nInstallationPath=0\n")
                                                 << QStringList{"false", "false", "true", "true"};
    QTest::addRow("garbage") << QByteArray("\xff\xfe[[[\n=\n;;\n\"\"\"\n")
                             << QStringList{"false", "false", "true", "false"};
    // The literal is split after the mark because a hexadecimal escape in C++ takes in every
    // hexadecimal digit that follows, and "De" would be two of them. The value right after the
    // mark is expected to be missed, the one on the next line to be found.
    QTest::addRow("UTF-8 BOM before the first key")
        << QByteArray("\xef\xbb\xbf"
                      "DeployedFeatures=\"KQZ_RAID\"\nInstallationPath=C:\\\\KQZ\n")
        << QStringList{"false", "false", "true", "true"};
    // Neither value is a text or a list of texts, so both read as missing, the installation path
    // included.
    QTest::addRow("serialised values of other types")
        << QByteArray("[General]\nDeployedFeatures=@Variant(\\0\\0\\0\\x7f\\xff\\xff\\xff\\xff)\n"
                      "InstallationPath=@Rect(1 2 3 4)\n")
        << QStringList{"false", "false", "true", "false"};
    // Values in the toolkit's data-stream form are not decoded: a list that claims 2^31 - 1
    // items would be allocated beyond what any list can hold, a polygon of as many points ends
    // the program where the allocation fails. The file decodes as a whole, so its other values
    // read as empty too, also where the form hides behind escapes and quotes.
    QTest::addRow("serialised text list too long to allocate")
        << QByteArray("[General]\nDeployedFeatures=@Variant(\\0\\0\\0\\v\\x7f\\xff\\xff\\xff)\n"
                      "InstallationPath=C:\\\\KQZ\n")
        << QStringList{"false", "false", "true", "false"};
    // The harmless value comes first this time, to show that the order in the file makes no
    // difference.
    QTest::addRow("serialised value list too long to allocate")
        << QByteArray("[General]\nInstallationPath=C:\\\\KQZ\n"
                      "DeployedFeatures=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n")
        << QStringList{"false", "false", "true", "false"};
    QTest::addRow("serialised polygon too long to allocate")
        << QByteArray("[General]\nDeployedFeatures=@Variant(\\0\\0\\0G\\x7f\\xff\\xff\\xff)\n")
        << QStringList{"false", "false", "true", "false"};
    // The form appears only once escapes, quotes and the continued line are resolved, so a search
    // of the raw file for it would find nothing.
    QTest::addRow("serialised polygon behind escapes and quotes")
        << QByteArray("[General]\nInstallationPath=C:\\\\KQZ\n"
                      "DeployedFeatures=KQZ_RAID, \"\" \\x40\"Var\"\\\niant\\050\\0\\0\\0G"
                      "\\x7f\\xff\\xff\\xff)\n")
        << QStringList{"false", "false", "true", "false"};
    QTest::addRow("serialised polygon behind a byte-order mark")
        << QByteArray("[General]\nInstallationPath=C:\\\\KQZ\n"
                      "DeployedFeatures=\xef\xbb\xbf@Variant(\\0\\0\\0G\\x7f\\xff\\xff\\xff)\n")
        << QStringList{"false", "false", "true", "false"};
    // Here the installation path has the form, and the ordinary KQZ_RAID beside it reads as empty
    // as well.
    QTest::addRow("serialised date as installation path")
        << QByteArray("[General]\nDeployedFeatures=KQZ_RAID\n"
                      "InstallationPath=@DateTime(\\0\\0\\0\\x10\\0\\0\\0\\0\\0\\0%"
                      "\\x8b\\x10\\x2\\x93.\\0\\0)\n")
        << QStringList{"false", "false", "true", "false"};
    // Two texts that merely resemble the form: in one it is not at the start, and in the other the
    // doubled sign is how the settings class writes a text that begins with a single one.
    QTest::addRow("the data-stream form as plain text")
        << QByteArray("[General]\nDeployedFeatures=\"KQZ_RAID @Variant(x)\"\nInstallationPath=@@Variant(\n")
        << QStringList{"true", "false", "true", "true"};
    // Read as a text value is read on Windows: up to the first NUL.
    QTest::addRow("byte array with a NUL between the names")
        << QByteArray("[General]\nDeployedFeatures=@ByteArray(KQZ_RAID\\0RAIDMORVO)\n")
        << QStringList{"true", "false", "true", "false"};
    // The zero byte is added as a character, because an array made from a literal ends at the
    // first one. It breaks up the driver's name, while the utility's after the comma stays whole.
    QTest::addRow("NUL bytes in the file")
        << QByteArray("[General]\nDeployedFeatures=KQZ") + '\0' + QByteArray("_RAID,RAIDMORVO\n")
        << QStringList{"false", "true", "true", "false"};
    // 8 << 20 is 8,388,608 bytes. The name is glued to the end of them without a comma and is
    // still found, so the whole line must be read.
    QTest::addRow("huge line") << QByteArray("[General]\nDeployedFeatures=") +
                                      QByteArray(8 << 20, 'x') + QByteArray("RAIDMORVO\n")
                               << QStringList{"false", "true", "true", "false"};
}

void ProcessesTest::registryReads()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, expected);

    const FreshMachine machine;
    REQUIRE_MACHINE(machine);
    // Asks for null and not for empty, so that only the "no key" row goes without a file.
    if (!ini.isNull())
        machine.writeFile(QDir(machine.root()).relativeFilePath(machine.keyFile()), ini);
    // The bar makes the difference between the last two steps: with it the slot gets one empty
    // argument, without it the slot that takes none is called.
    const Run run = machine.run({"isDriverInstalled|KQZ_RAID", "isDriverInstalled|RAIDMORVO",
                                 "isDriverInstalled|", "isDriverInstalled"},
                                {});
    QCOMPARE(run.lines, (QStringList{"isDriverInstalled=" + expected.at(0),
                                     "isDriverInstalled=" + expected.at(1),
                                     "isDriverInstalled=" + expected.at(2),
                                     "isDriverInstalled=" + expected.at(3)}));
}

void ProcessesTest::restart_data()
{
    QTest::addColumn<bool>("privilegeHeld");
    // Expected content of restart.log, the line break included.
    QTest::addColumn<QString>("log");

    QTest::addRow("privilege enabled at start")
        << true << "ExitWindowsEx flags=0x00000042 reason=0x00000004\n";
    // An expected empty text also matches a log that was never created.
    QTest::addRow("token without the privilege") << false << QString();
}

void ProcessesTest::restart()
{
    QFETCH(bool, privilegeHeld);
    QFETCH(QString, log);

    const FreshMachine machine;
    REQUIRE_MACHINE(machine);
    // Must exist before the run, because the driver already asks for the privilege at its
    // start-up.
    if (!privilegeHeld)
        machine.writeFile("policy/no-shutdown-privilege", {});
    const Run run = machine.run({"enableShutdownPrivilege", "restartSystem"}, {});
    // restartSystem prints the same line in both rows; only the log compared below tells whether
    // the request went out.
    QCOMPARE(run.lines, (QStringList{QStringLiteral("enableShutdownPrivilege=") +
                                         (privilegeHeld ? "true" : "false"),
                                     "restartSystem="}));
    QCOMPARE(machine.readFile("restart.log"), log);
}

void ProcessesTest::logFile_data()
{
    // The null text passes through run(), which then removes the variable.
    QTest::addColumn<QString>("systemRoot"); // null: unset
    QTest::addColumn<QString>("opened");

    QTest::addRow("C:\\Windows") << "C:\\Windows"
                                 << "file:///C:/Windows/DPINST.LOG\n";
    QTest::addRow("D:\\WINNT") << "D:\\WINNT"
                               << "file:///D:/WINNT/DPINST.LOG\n";
    QTest::addRow("unset") << QString() << "file:////DPINST.LOG\n";
    QTest::addRow("a blank in the folder") << "C:\\Win dows"
                                           << "file:///C:/Win dows/DPINST.LOG\n";
    // The percent sign must be encoded as %25, or it would be read as the start of an escape. The
    // blank in the row before is logged as it is.
    QTest::addRow("a percent sign in the folder") << "C:\\100%Windows"
                                                  << "file:///C:/100%25Windows/DPINST.LOG\n";
}

void ProcessesTest::logFile()
{
    QFETCH(QString, systemRoot);
    QFETCH(QString, opened);

    const FreshMachine machine;
    REQUIRE_MACHINE(machine);
    const Run run = machine.run({"toLaunchLogFile"}, {}, {{"SystemRoot", systemRoot}});
    QCOMPARE(run.lines, QStringList{"toLaunchLogFile="});
    // Compares the whole log, so a second opened address would fail the test too.
    QCOMPARE(machine.readFile("opened-urls.log"), opened);
}

void ProcessesTest::operatingSystemGeneration_data()
{
    QTest::addColumn<QByteArray>("productVersion");
    // Kept as text because it is appended to the expected line.
    QTest::addColumn<QString>("older");

    QTest::addRow("7") << QByteArray("7\n") << "true";
    QTest::addRow("7sp1") << QByteArray("7sp1\n") << "true";
    QTest::addRow("Vista") << QByteArray("Vista\n") << "true";
    QTest::addRow("10") << QByteArray("10\n") << "false";
    // Only the first line counts: read as a whole, the file would also contain the "7" of an older
    // system.
    QTest::addRow("8.1, second line ignored") << QByteArray("8.1\n7\n") << "false";
    // An unknown version is not taken for an older one.
    QTest::addRow("empty file") << QByteArray() << "false";
}

void ProcessesTest::operatingSystemGeneration()
{
    QFETCH(QByteArray, productVersion);
    QFETCH(QString, older);

    const FreshMachine machine;
    REQUIRE_MACHINE(machine);
    machine.writeFile("system/productVersion", productVersion);
    const Run run = machine.run({"getOSVersion"}, {});
    QCOMPARE(run.lines, QStringList{"getOSVersion=" + older});
}

// The command-line queries over a real argument list, as the toolkit hands it over.
void ProcessesTest::startValuesFromTheCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");

    // The driver's own path is element 0, so the first switch is element 1 and the second is
    // element 2.
    QTest::addRow("SATA") << QStringList{"/SETKQZ_RAID", "/SETRAIDMORVO", "/SET_RAIDSATA"}
                          << QStringList{"toDisplaySupportedDrivers=true",
                                         "toDisplaySupportedDrivers=true",
                                         "getCommandLineArguments=false",
                                         "getCommandLineArgumentsForUpgrade=false"};
    // The same two switches as above, but with one argument more the second is no longer offered.
    // The storage mode among them does not make it an upgrade.
    QTest::addRow("five elements: only element 1")
        << QStringList{"/SETKQZ_RAID", "/SETRAIDMORVO", "/SET_RAIDNVME", "extra"}
        << QStringList{"toDisplaySupportedDrivers=true", "toDisplaySupportedDrivers=false",
                       "getCommandLineArguments=false", "getCommandLineArgumentsForUpgrade=false"};
    // The same switch that is only a storage mode beside others means an upgrade when it stands
    // alone.
    QTest::addRow("upgrade switch alone")
        << QStringList{"/SET_RAIDNVME"}
        << QStringList{"toDisplaySupportedDrivers=false", "toDisplaySupportedDrivers=false",
                       "getCommandLineArguments=false", "getCommandLineArgumentsForUpgrade=true"};
    // -reverse is an option that QApplication itself understands; the utility must be recognised
    // although the option stands before it.
    QTest::addRow("toolkit options are not arguments")
        << QStringList{"-reverse", "/SETRAIDMORVO"}
        << QStringList{"toDisplaySupportedDrivers=false", "toDisplaySupportedDrivers=true",
                       "getCommandLineArguments=false", "getCommandLineArgumentsForUpgrade=false"};
}

void ProcessesTest::startValuesFromTheCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);

    const FreshMachine machine;
    REQUIRE_MACHINE(machine);
    // The driver converts the fields by the slot's parameter types, so "1" arrives as a number and
    // the switch as text.
    const Run run = machine.run({"toDisplaySupportedDrivers|1|/SETKQZ_RAID",
                                 "toDisplaySupportedDrivers|2|/SETRAIDMORVO",
                                 "getCommandLineArguments", "getCommandLineArgumentsForUpgrade"},
                                arguments);
    QCOMPARE(run.lines, expected);
}

// The test process gets an application object without a user interface, as it only starts programs
// and reads files. The one with an interface lives in the driver.
QTEST_GUILESS_MAIN(ProcessesTest)
#include "tst_processes.moc"
