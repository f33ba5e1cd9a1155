// The simulated machine's stand-in for the Windows Installer and the package program: what it
// records, what it leaves in the package key, and how it fails when asked to. The demo and the
// end-to-end tests rely on it behaving like the real package.
#include "Rules.h"
#include "SimMachine.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Where the install rows expect InstallationPath to point. The INI text in the rows doubles each
// backslash because QSettings treats a backslash as an escape, so two in the file read back as one
// here.
const QString kInstalledPath = QStringLiteral("C:\\KQZ\\KQZ_Chipset_Drivers");

class Root
{
public:
    // The canonical path resolves symbolic links, so that the program path compared as text in
    // recordsEachCallAsOneJsonLine has one spelling.
    Root() : m_path(QFileInfo(m_dir.path()).canonicalFilePath())
    {
        // The stand-in's own place on the machine, as make-sim-root puts it.
        m_program = m_path + QStringLiteral("/C/Windows/System32/MsiExec.exe");
        // QFile::copy does not create missing folders, so the parent must exist first. The copy
        // takes over the source's permissions, which keeps it executable.
        QDir().mkpath(QFileInfo(m_program).absolutePath());
        QFile::copy(QStringLiteral(SIM_STANDIN), m_program);
    }

    QString path(const QString &relative) const { return m_path + QLatin1Char('/') + relative; }
    QString program() const { return m_program; }

    // Maps an architecture to the file that holds the package key. An empty name means the host's,
    // matching a machine without a system/cpuArchitecture file.
    QString keyFile(const QString &architecture = QString()) const
    {
        return sim::registryFile(
            m_path, rules::packageKeyFor(architecture.isEmpty() ? QSysInfo::currentCpuArchitecture()
                                                                : architecture));
    }

    // Replaces the file's content and closes it on return, so a process started afterwards sees
    // the whole text. A failed QVERIFY marks the test as failed but leaves just this method; the
    // caller carries on.
    void writeFile(const QString &file, const QByteArray &content) const
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }

    // A file that cannot be opened gives a null string, which compares equal to an empty one.
    QString readFile(const QString &file) const
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
    }

    std::unique_ptr<QProcess> start(const QStringList &args,
                                    const QMap<QString, QString> &environment = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("RAID_INSTALLER_SIM_ROOT"), m_path);
        env.insert(QStringLiteral("SIM_INSTALL_SECONDS"), QStringLiteral("0"));
        // A value inherited from the shell running the tests would otherwise make ordinary runs
        // fail or crash.
        env.remove(QStringLiteral("SIM_INSTALL_RESULT"));
        for (auto it = environment.cbegin(); it != environment.cend(); ++it) {
            // Null and empty differ here: a null value removes the variable, while an empty one
            // would set it to an empty text.
            if (it.value().isNull())
                env.remove(it.key());
            else
                env.insert(it.key(), it.value());
        }
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->start(m_program, args);
        return process;
    }

private:
    // Must stay ahead of m_path, whose initialiser reads it; members are initialised in the order
    // of declaration.
    QTemporaryDir m_dir;
    QString m_path;
    QString m_program;
};

} // namespace

class StandInTest : public QObject
{
    Q_OBJECT

private slots:
    void packageKeyAfterACall_data();
    void packageKeyAfterACall();
    void faults_data();
    void faults();
    void recordsEachCallAsOneJsonLine();
    void concurrentCallsKeepWholeLines();
    void extractOnlyRunLeavesItsMarker();
    void findsItsRootWithoutTheEnvironment();
};

// Rows stream their values in column order, and a plain literal is stored as a QString. Null and
// empty are distinct in features: null expects the key file to keep its former text, empty expects
// a key whose list is empty.
void StandInTest::packageKeyAfterACall_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("before");    // the key's text, null: no key
    QTest::addColumn<QString>("architecture"); // system/cpuArchitecture, empty: the host's
    QTest::addColumn<QString>("features");     // null: no key afterwards
    QTest::addColumn<QString>("installationPath");

    // SET_RAIDSATA=YES is passed too, yet adds nothing to the expected features.
    QTest::addRow("package program, both in one /v argument")
        << QStringList{"/S", "/v QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES SET_RAIDSATA=YES /qr",
                       "/clone_wait"}
        << QByteArray() << QString() << "KQZ_RAID,RAIDMORVO" << kInstalledPath;
    QTest::addRow("windows installer, separate properties, utility only")
        << QStringList{"/i", "C:\\KQZ\\KQZ_Chipset_Drivers\\KQZ_Chipset_Drivers.msi", "QTLAUNCH=1",
                       "SETRAIDMORVO=YES", "/qr"}
        << QByteArray() << QString() << "RAIDMORVO" << kInstalledPath;
    QTest::addRow("utility first in the arguments, driver first in the key")
        << QStringList{"/S", "/v QTLAUNCH=1 SETRAIDMORVO=YES SETKQZ_RAID=YES /qr"} << QByteArray()
        << QString() << "KQZ_RAID,RAIDMORVO" << kInstalledPath;
    // RAIDMORVO is both present and requested, so a plain append would list it twice.
    QTest::addRow("adds to what is there, without duplicates")
        << QStringList{"/S", "/v QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES /qr"}
        << QByteArray("[General]\nDeployedFeatures=RAIDMORVO\n") << QString()
        << "KQZ_RAID,RAIDMORVO" << kInstalledPath;
    // QSettings splits an unquoted value at its commas, so this one arrives as a list of two
    // strings. Lower case and the space after the comma must not matter: raidmorvo and KQZ_RAID
    // come out as KQZ_RAID,RAIDMORVO.
    QTest::addRow("reads a comma list left unquoted")
        << QStringList{"/S", "/v QTLAUNCH=1 SETKQZ_RAID=YES /qr"}
        << QByteArray("[General]\nDeployedFeatures=raidmorvo, KQZ_RAID\n") << QString()
        << "KQZ_RAID,RAIDMORVO" << kInstalledPath;
    QTest::addRow("keeps the launch folder")
        << QStringList{"/S", "/v QTLAUNCH=1 SETKQZ_RAID=YES /qr"}
        << QByteArray("[General]\niamlaunchedfrom=C:\\\\KQZ\\\\ChipsetDriversExtract\n")
        << QString() << "KQZ_RAID" << kInstalledPath;
    // The settings class reports a format error of the read after the write has taken.
    QTest::addRow("writes over a key that reads badly")
        << QStringList{"/S", "/v QTLAUNCH=1 SETKQZ_RAID=YES /qr"}
        << QByteArray("[General\n") << QString()
        << "KQZ_RAID" << kInstalledPath;
    QTest::addRow("removal takes the utility out")
        << QStringList{"/x", "{PRODUCT}", "/qn"}
        << QByteArray("[General]\nDeployedFeatures=\"KQZ_RAID,RAIDMORVO\"\n"
                      "InstallationPath=C:\\\\KQZ\\\\KQZ_Chipset_Drivers\n")
        << QString() << "KQZ_RAID" << kInstalledPath;
    // The target is one product name to the Windows Installer, whatever words it holds.
    QTest::addRow("removal whose target holds the words of other runs")
        << QStringList{"/x", "My Product EXTRACTONLY=1 SETKQZ_RAID=YES", "/qn"}
        << QByteArray("[General]\nDeployedFeatures=\"KQZ_RAID,RAIDMORVO\"\n") << QString()
        << "KQZ_RAID" << QString();
    QTest::addRow("removal of the last feature leaves an empty text")
        << QStringList{"/x", "{PRODUCT}", "/qn"}
        << QByteArray("[General]\nDeployedFeatures=RAIDMORVO\n") << QString() << "" << QString();
    QTest::addRow("removal on a bare machine writes nothing")
        << QStringList{"/x", "{PRODUCT}", "/qn"} << QByteArray() << QString() << QString()
        << QString();
    // Here the exit code is an error, and the feature must survive.
    QTest::addRow("removal without a target writes nothing")
        << QStringList{"/x"} << QByteArray("[General]\nDeployedFeatures=RAIDMORVO\n") << QString()
        << "RAIDMORVO" << QString();
    QTest::addRow("nothing to do writes nothing")
        << QStringList{} << QByteArray() << QString() << QString() << QString();
    QTest::addRow("32-bit machine: the plain key")
        << QStringList{"/S", "/v QTLAUNCH=1 SETKQZ_RAID=YES /qr"} << QByteArray() << "x86"
        << "KQZ_RAID" << kInstalledPath;
}

void StandInTest::packageKeyAfterACall()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, before);
    QFETCH(QString, architecture);
    QFETCH(QString, features);
    QFETCH(QString, installationPath);

    // The architecture and the earlier key have to be on disk before the process starts.
    const Root root;
    if (!architecture.isEmpty())
        root.writeFile(root.path("system/cpuArchitecture"), architecture.toUtf8() + '\n');
    const QString keyFile = root.keyFile(architecture);
    if (!before.isNull())
        root.writeFile(keyFile, before);

    const auto process = root.start(args);
    QVERIFY(process->waitForFinished(30000));
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    // An exit status keeps eight bits on Unix, hence the remainder: 1639 % 256 is 103. The row
    // whose sole argument is /x expects it, the others 0.
    QCOMPARE(process->exitCode(), args == QStringList{"/x"} ? 1639 % 256 : 0);
    QCOMPARE(process->readAllStandardOutput(), QByteArray());
    QCOMPARE(process->readAllStandardError(), QByteArray());

    // Compares raw text, not parsed values, so even a rewrite with the same meaning would show.
    // With no key before, both sides are empty.
    if (features.isNull()) {
        QCOMPARE(root.readFile(keyFile), QString::fromUtf8(before));
        return;
    }
    // This also checks the quoting: a list of two features written without quotes would be read as
    // a string list, and toString() would then give an empty text.
    QSettings key(keyFile, QSettings::IniFormat);
    QCOMPARE(key.value("DeployedFeatures").toString(), features);
    QCOMPARE(key.value("InstallationPath").toString(), installationPath);
    if (architecture == QLatin1String("x86"))
        QVERIFY(!QFile::exists(root.keyFile(QStringLiteral("x86_64"))));
}

void StandInTest::faults_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QProcess::ExitStatus>("status");
    QTest::addColumn<int>("exitCode");

    // The key starts with RAIDMORVO alone. This install would add KQZ_RAID and the removal would
    // empty the list, so either one taking effect despite the fault would change the file.
    const QStringList install{"/S", "/v QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES /qr"};
    const QStringList removal{"/x", "{PRODUCT}", "/qn"};
    QTest::addRow("failed install") << "fail" << install << QProcess::NormalExit << 1603 % 256;
    // The 0 is a filler, since faults() does not compare the exit code of a crashed process.
    QTest::addRow("crashed install") << "crash" << install << QProcess::CrashExit << 0;
    QTest::addRow("failed removal") << "fail" << removal << QProcess::NormalExit << 1603 % 256;
    QTest::addRow("crashed removal") << "crash" << removal << QProcess::CrashExit << 0;
}

void StandInTest::faults()
{
    QFETCH(QString, result);
    QFETCH(QStringList, args);
    QFETCH(QProcess::ExitStatus, status);
    QFETCH(int, exitCode);

    const Root root;
    const QByteArray before("[General]\nDeployedFeatures=RAIDMORVO\n");
    root.writeFile(root.keyFile(), before);
    const auto process = root.start(args, {{"SIM_INSTALL_RESULT", result}});
    QVERIFY(process->waitForFinished(30000));
    QCOMPARE(process->exitStatus(), status);
    if (status == QProcess::NormalExit)
        QCOMPARE(process->exitCode(), exitCode);
    QCOMPARE(process->readAllStandardOutput(), QByteArray());
    QCOMPARE(process->readAllStandardError(), QByteArray());
    QCOMPARE(root.readFile(root.keyFile()), QString::fromUtf8(before));
    // The call must be logged even when it fails or crashes. Removal rows carry {PRODUCT} and
    // install rows QTLAUNCH=1, so one test serves both.
    QVERIFY(root.readFile(root.path("calls.log")).contains("{PRODUCT}") ||
            root.readFile(root.path("calls.log")).contains("QTLAUNCH=1"));
}

void StandInTest::recordsEachCallAsOneJsonLine()
{
    const Root root;
    // The bytes c3 a9 are one accented letter in UTF-8.
    const QStringList args{"/x", "a \"quoted\" \\ target; $(x) \xc3\xa9", "/qn"};
    const auto process = root.start(args);
    QVERIFY(process->waitForFinished(30000));
    const QString program = root.program();
    // Comparing the whole file pins down the spacing, the final line break and the single line.
    // The quote and the backslash gain an escape; the semicolon, dollar sign and accented letter
    // stay as they are.
    QCOMPARE(root.readFile(root.path("calls.log")),
             "{\"program\": \"" + program +
                 "\", \"args\": [\"/x\",\"a \\\"quoted\\\" \\\\ target; "
                 "$(x) \xc3\xa9\",\"/qn\"]}\n");
}

// Eight processes append to the same calls.log at once. Mixed writes would break the JSON of a
// line or alter its long argument.
void StandInTest::concurrentCallsKeepWholeLines()
{
    const Root root;
    std::vector<std::unique_ptr<QProcess>> processes;
    const QString longArgument(20000, QLatin1Char('x')); // more than one write's atomic size
    // Waiting starts in a separate loop, so that the runs can overlap.
    for (int i = 0; i < 8; ++i)
        processes.push_back(root.start({QString::number(i), longArgument}));
    for (const auto &process : processes)
        QVERIFY(process->waitForFinished(30000));

    const QStringList lines =
        root.readFile(root.path("calls.log")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 8);
    QSet<QString> seen;
    for (const QString &line : lines) {
        QJsonParseError error;
        const QJsonObject call = QJsonDocument::fromJson(line.toUtf8(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonArray args = call.value("args").toArray();
        QCOMPARE(args.size(), 2);
        QCOMPARE(args.at(1).toString(), longArgument);
        seen.insert(args.at(0).toString());
    }
    // Eight lines with eight different first arguments, 0 to 7, mean that no call was lost or
    // logged twice.
    QCOMPARE(seen.size(), 8);
}

void StandInTest::extractOnlyRunLeavesItsMarker()
{
    const Root root;
    // The 0.2 replaces the default of 0 seconds. The marker is looked for after the process has
    // ended, and no package key may appear.
    const auto process =
        root.start({"/S", "/v EXTRACTONLY=1 /qr"}, {{"SIM_INSTALL_SECONDS", "0.2"}});
    QVERIFY(process->waitForFinished(30000));
    QCOMPARE(process->exitCode(), 0);
    QVERIFY(QFile::exists(root.path("extract-finished")));
    QVERIFY(!QFile::exists(root.keyFile()));
}

// A front end started without the variable still has its children find the machine.
void StandInTest::findsItsRootWithoutTheEnvironment()
{
    const Root root;
    // The null value makes start() drop the variable. The program, run from C/Windows/System32
    // under the root, must still put its log and key in that same root.
    const auto process = root.start({"/S", "/v QTLAUNCH=1 SETKQZ_RAID=YES /qr"},
                                    {{"RAID_INSTALLER_SIM_ROOT", QString()}});
    QVERIFY(process->waitForFinished(30000));
    QCOMPARE(process->exitCode(), 0);
    QCOMPARE(process->readAllStandardError(), QByteArray());
    QVERIFY(QFile::exists(root.path("calls.log")));
    QSettings key(root.keyFile(), QSettings::IniFormat);
    QCOMPARE(key.value("DeployedFeatures").toString(), QStringLiteral("KQZ_RAID"));
}

// Runs on QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(StandInTest)
#include "tst_standin.moc"
