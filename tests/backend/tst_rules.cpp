// The backend's decisions, table by table, as pure functions over plain values.
#include "Rules.h"
#include "SimMachine.h"

#include <QProcess>
#include <QtTest>

#include <limits>

using rules::StorageMode;

namespace {

// Stands in for the program's own path, which a process finds as element 0 of its argument list.
// The rules are handed whole lists, so this element has to be there for the positions in the
// tables to be right.
const QString kProgram = QStringLiteral("C:\\KQZ\\Bin\\RaidInstaller.exe");

// Puts the program path in front, so the first word given becomes element 1 and a list is one
// longer than its words. line({"/U", "t"}) has three elements, with the target at element 2.
// line({}) still has one element, unlike the bare QStringList{} rows, which have none.
QStringList line(const QStringList &arguments)
{
    return QStringList{kProgram} + arguments;
}

} // namespace

// Lets a StorageMode travel through the QVariant-based test tables, which addColumn and QFETCH
// need. The macro has to stand at global scope, outside the unnamed namespace, and before the
// first function that uses the type as a column.
Q_DECLARE_METATYPE(StorageMode)

class RulesTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as test functions and pairs them by name: a slot ending in
    // _data fills the table, then its partner runs once for each row. Renaming one of a pair
    // without the other leaves the QFETCH calls with no table to read.
    void commandLineModes_data();
    void commandLineModes();
    void componentOffers_data();
    void componentOffers();
    void storageModeSwitch_data();
    void storageModeSwitch();
    void propertyText_data();
    void propertyText();
    void packageRouteArguments_data();
    void packageRouteArguments();
    void msiRouteArguments_data();
    void msiRouteArguments();
    void routeMarker_data();
    void routeMarker();
    void olderWindows_data();
    void olderWindows();
    void featureTest_data();
    void featureTest();
    void registryValueToText_data();
    void registryValueToText();
    void packageKey_data();
    void packageKey();
    void packageExePath_data();
    void packageExePath();
    void passableUninstallTarget_data();
    void passableUninstallTarget();
    void successExitCode_data();
    void successExitCode();
    void logFileAddress_data();
    void logFileAddress();
    void simProgramPath_data();
    void simProgramPath();
};

// The grammar by the number of elements: uninstall mode and target, and the upgrade query.
void RulesTest::commandLineModes_data()
{
    // Column names and types have to match the QFETCH calls in commandLineModes, because they are
    // looked up by name while the tests run. The values of a row are streamed in the order in
    // which the columns were added.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("uninstall");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("upgrade");

    QTest::addRow("no arguments") << line({}) << false << QString() << false;
    // Not even the program path is present here, so each rule has to check the length before it
    // reads element 1 or 2.
    QTest::addRow("empty list") << QStringList{} << false << QString() << false;
    // Mode and target are separate answers: /U alone is already uninstall mode, with an empty
    // target. An empty target therefore does not mean that the mode is off.
    QTest::addRow("uninstall without target") << line({"/U"}) << true << QString() << false;
    QTest::addRow("uninstall with target")
        << line({"/U", "{PRODUCT}"}) << true << "{PRODUCT}" << false;
    // The list has four elements and the target is element 2, whatever follows it. The words after
    // it are neither joined to the target nor a reason to refuse the mode.
    QTest::addRow("uninstall, fourth word ignored")
        << line({"/U", "{PRODUCT}", "extra"}) << true << "{PRODUCT}" << false;
    QTest::addRow("uninstall, five words") << line({"/U", "t", "a", "b"}) << true << "t" << false;
    QTest::addRow("small /u is not uninstall")
        << line({"/u", "{PRODUCT}"}) << false << QString() << false;
    QTest::addRow("/U not first") << line({"x", "/U", "t"}) << false << QString() << false;
    QTest::addRow("install form") << line({"/SETKQZ_RAID", "/SETRAIDMORVO", "/SET_RAIDSATA"})
                                  << false << QString() << false;
    // The upgrade query looks at element 1 and, unlike the storage switch, does not depend on the
    // length: lists of two and of five elements both answer true. In the install form the same
    // word stands at element 3 and is no query.
    QTest::addRow("upgrade alone") << line({"/SET_RAIDNVME"}) << false << QString() << true;
    QTest::addRow("upgrade with more")
        << line({"/SET_RAIDNVME", "a", "b", "c"}) << false << QString() << true;
    QTest::addRow("small upgrade switch") << line({"/set_raidnvme"}) << false << QString() << false;
    QTest::addRow("upgrade switch not first")
        << line({"x", "/SET_RAIDNVME"}) << false << QString() << false;
    // The target comes back letter for letter, with its quotes, blanks and shell characters.
    // Reading it and judging it are separate steps: isPassableUninstallTarget is the rule that
    // refuses a quote.
    QTest::addRow("target with blanks and quotes")
        << line({"/U", "My \"Product\"; $(x)"}) << true << "My \"Product\"; $(x)" << false;
}

void RulesTest::commandLineModes()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, uninstall);
    QFETCH(QString, target);
    QFETCH(bool, upgrade);

    QCOMPARE(rules::isUninstallMode(arguments), uninstall);
    QCOMPARE(rules::uninstallTarget(arguments), target);
    QCOMPARE(rules::upgradeQuery(arguments), upgrade);
}

// The two calls the interface makes: (1, "/SETKQZ_RAID") and (2, "/SETRAIDMORVO"), plus
// positions outside the list.
void RulesTest::componentOffers_data()
{
    // The length of the list decides how a switch is looked for. With three or four elements, the
    // element at the given position is compared; with two, or with five, element 1 is compared
    // whatever the position. The comparison is exact, so small letters or a trailing blank do not
    // match.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("driver");
    QTest::addColumn<bool>("utility");

    QTest::addRow("no arguments") << line({}) << false << false;
    QTest::addRow("empty list") << QStringList{} << false << false;
    QTest::addRow("driver alone") << line({"/SETKQZ_RAID"}) << true << false;
    // Position 2 lies outside this list of two elements, yet the utility is offered, because a
    // list this short is judged by element 1 alone. Without that case the utility could not be
    // offered on its own.
    QTest::addRow("utility alone, found at element 1") << line({"/SETRAIDMORVO"}) << false << true;
    QTest::addRow("both") << line({"/SETKQZ_RAID", "/SETRAIDMORVO"}) << true << true;
    // Three elements make the position count: element 1 is not the driver's switch and element 2
    // is not the utility's, so the swapped pair offers neither component.
    QTest::addRow("both swapped") << line({"/SETRAIDMORVO", "/SETKQZ_RAID"}) << false << false;
    QTest::addRow("another word, then utility") << line({"x", "/SETRAIDMORVO"}) << false << true;
    QTest::addRow("both with NVMe")
        << line({"/SETKQZ_RAID", "/SETRAIDMORVO", "/SET_RAIDNVME"}) << true << true;
    QTest::addRow("driver, another word, SATA")
        << line({"/SETKQZ_RAID", "x", "/SET_RAIDSATA"}) << true << false;
    // Four words make five elements, so both calls look at element 1. It holds the driver's
    // switch, and the utility is not offered although its own switch stands at element 2.
    QTest::addRow("four arguments: only element 1 counts")
        << line({"/SETKQZ_RAID", "/SETRAIDMORVO", "/SET_RAIDNVME", "extra"}) << true << false;
    QTest::addRow("four arguments, utility first")
        << line({"/SETRAIDMORVO", "/SETRAIDMORVO", "a", "b"}) << false << true;
    QTest::addRow("uninstall form") << line({"/U", "{PRODUCT}"}) << false << false;
    QTest::addRow("small letters offer nothing")
        << line({"/setkqz_raid", "/setraidmorvo"}) << false << false;
    QTest::addRow("switch with trailing blank")
        << line({"/SETKQZ_RAID ", "/SETRAIDMORVO"}) << false << true;
}

void RulesTest::componentOffers()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, driver);
    QFETCH(bool, utility);

    // The positions 1 and 2 are fixed here, so a row describes only the list. The loop further
    // down is limited to three or four elements because at other lengths the position is not what
    // decides, and an outside position could rightly answer true.
    QCOMPARE(rules::offersComponent(arguments, 1, QStringLiteral("/SETKQZ_RAID")), driver);
    QCOMPARE(rules::offersComponent(arguments, 2, QStringLiteral("/SETRAIDMORVO")), utility);
    // Where the position counts (3 or 4 elements), one outside the list is never read and
    // offers nothing, not even the switch that stands at element 1.
    if (arguments.size() == 3 || arguments.size() == 4)
        for (int position : {-1, int(arguments.size()), 100, std::numeric_limits<int>::max(),
                             std::numeric_limits<int>::min()})
            QVERIFY(!rules::offersComponent(arguments, position, arguments.at(1)));
}

void RulesTest::storageModeSwitch_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<StorageMode>("before");
    QTest::addColumn<StorageMode>("after");

    // A const object without an initializer compiles only if the type gives its members their own
    // starting values. The tables read this as neither flag set. In the braced values the first
    // flag is NVMe and the second is SATA.
    const StorageMode none;
    const StorageMode nvme{true, false};
    const StorageMode sata{false, true};
    // The switch is read at element 3, and only when the list has exactly four elements, the
    // program and three words. Any other length hands the mode back as it came, so a setting made
    // earlier survives, as the next row shows.
    QTest::addRow("no arguments: untouched") << line({}) << none << none;
    QTest::addRow("no arguments keeps what was set") << line({}) << sata << sata;
    QTest::addRow("SATA") << line({"/SETKQZ_RAID", "/SETRAIDMORVO", "/SET_RAIDSATA"}) << none
                          << sata;
    QTest::addRow("NVMe") << line({"/SETKQZ_RAID", "/SETRAIDMORVO", "/SET_RAIDNVME"}) << none
                          << nvme;
    QTest::addRow("NVMe applied again") << line({"a", "b", "/SET_RAIDNVME"}) << nvme << nvme;
    // Setting NVMe does not clear SATA, so both flags can be true at once. installProperties
    // settles that case by taking NVMe first.
    QTest::addRow("NVMe leaves SATA alone")
        << line({"a", "b", "/SET_RAIDNVME"}) << sata << StorageMode{true, true};
    // With exactly three words, a third word that is neither switch resets both flags, even in the
    // uninstall form. This differs from a list of another length, which leaves them untouched.
    QTest::addRow("other word clears both") << line({"/U", "target", "extra"}) << nvme << none;
    QTest::addRow("small letters clear both") << line({"a", "b", "/set_raidnvme"}) << sata << none;
    QTest::addRow("two arguments: untouched")
        << line({"/SET_RAIDNVME", "/SET_RAIDSATA"}) << none << none;
    QTest::addRow("switch at element 1: untouched") << line({"/SET_RAIDNVME"}) << none << none;
    QTest::addRow("five arguments ending in NVMe: untouched")
        << line({"a", "b", "c", "d", "/SET_RAIDNVME"}) << none << none;
    // The switch does stand at element 3, but the extra word makes five elements, so the length
    // test fails before the word can matter.
    QTest::addRow("four arguments, NVMe third: untouched")
        << line({"a", "b", "/SET_RAIDNVME", "d"}) << none << none;
}

void RulesTest::storageModeSwitch()
{
    QFETCH(QStringList, arguments);
    QFETCH(StorageMode, before);
    QFETCH(StorageMode, after);

    const StorageMode result = rules::applyStorageSwitch(arguments, before);
    // Comparing flag by flag needs no equality operator on StorageMode, and a failure shows which
    // of the two is wrong.
    QCOMPARE(result.nvme, after.nvme);
    QCOMPARE(result.sata, after.sata);
}

// The 13 rows of the property text, and the rule's corner cases.
void RulesTest::propertyText_data()
{
    // The text is built in a fixed order: QTLAUNCH, the ticked components, the storage mode if the
    // driver is ticked, ADDLOCAL where it applies, then /qr. The expected strings are compared
    // whole, so a changed order or a doubled blank fails as surely as a missing property.
    QTest::addColumn<bool>("driver");
    QTest::addColumn<bool>("utility");
    QTest::addColumn<StorageMode>("mode");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("text");

    const StorageMode none;
    const StorageMode nvme{true, false};
    const StorageMode sata{false, true};
    const StorageMode both{true, true}; // NVMe wins
    QTest::addRow("1 both, NVMe, installed") << true << true << nvme << true
                                             << "QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES "
                                                "SET_RAIDNVME=YES ADDLOCAL=KQZ_RAID,RAIDMORVO /qr";
    QTest::addRow("2 both, NVMe, not installed")
        << true << true << nvme << false
        << "QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES SET_RAIDNVME=YES /qr";
    QTest::addRow("3 both, SATA, installed") << true << true << sata << true
                                             << "QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES "
                                                "SET_RAIDSATA=YES ADDLOCAL=KQZ_RAID,RAIDMORVO /qr";
    QTest::addRow("4 both, SATA, not installed")
        << true << true << sata << false
        << "QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES SET_RAIDSATA=YES /qr";
    // ADDLOCAL is left out here although the product is installed. With the driver ticked it takes
    // both an installed product and a storage mode to add it, so the two rows numbered 5 expect
    // the same text.
    QTest::addRow("5 both, no mode, installed")
        << true << true << none << true << "QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES /qr";
    QTest::addRow("5 both, no mode, not installed")
        << true << true << none << false << "QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES /qr";
    QTest::addRow("6 driver, NVMe, installed")
        << true << false << nvme << true
        << "QTLAUNCH=1 SETKQZ_RAID=YES SET_RAIDNVME=YES ADDLOCAL=KQZ_RAID /qr";
    QTest::addRow("7 driver, NVMe, not installed")
        << true << false << nvme << false << "QTLAUNCH=1 SETKQZ_RAID=YES SET_RAIDNVME=YES /qr";
    QTest::addRow("8 driver, SATA, installed")
        << true << false << sata << true
        << "QTLAUNCH=1 SETKQZ_RAID=YES SET_RAIDSATA=YES ADDLOCAL=KQZ_RAID /qr";
    QTest::addRow("9 driver, SATA, not installed")
        << true << false << sata << false << "QTLAUNCH=1 SETKQZ_RAID=YES SET_RAIDSATA=YES /qr";
    QTest::addRow("10 driver, no mode, installed")
        << true << false << none << true << "QTLAUNCH=1 SETKQZ_RAID=YES /qr";
    QTest::addRow("10 driver, no mode, not installed")
        << true << false << none << false << "QTLAUNCH=1 SETKQZ_RAID=YES /qr";
    // For the utility alone, an installed product is enough for ADDLOCAL, with no storage mode
    // needed. The mode belongs to the driver, so the following row, with NVMe set, gives the same
    // text.
    QTest::addRow("11 utility, installed")
        << false << true << none << true << "QTLAUNCH=1 SETRAIDMORVO=YES ADDLOCAL=RAIDMORVO /qr";
    QTest::addRow("11 utility, installed, NVMe ignored")
        << false << true << nvme << true << "QTLAUNCH=1 SETRAIDMORVO=YES ADDLOCAL=RAIDMORVO /qr";
    QTest::addRow("12 utility, not installed")
        << false << true << none << false << "QTLAUNCH=1 SETRAIDMORVO=YES /qr";
    QTest::addRow("12 utility, not installed, SATA ignored")
        << false << true << sata << false << "QTLAUNCH=1 SETRAIDMORVO=YES /qr";
    // Without a component the text is empty, not a lone "QTLAUNCH=1 /qr". Both route builders take
    // the empty text as the sign that there is nothing to install.
    QTest::addRow("13 nothing ticked") << false << false << none << false << QString();
    QTest::addRow("13 nothing ticked, installed, NVMe")
        << false << false << nvme << true << QString();
    QTest::addRow("both flags set: NVMe first")
        << true << false << both << false << "QTLAUNCH=1 SETKQZ_RAID=YES SET_RAIDNVME=YES /qr";
}

void RulesTest::propertyText()
{
    QFETCH(bool, driver);
    QFETCH(bool, utility);
    QFETCH(StorageMode, mode);
    QFETCH(bool, installed);
    QFETCH(QString, text);

    QCOMPARE(rules::installProperties(driver, utility, mode, installed), text);
}

void RulesTest::packageRouteArguments_data()
{
    // The whole property text travels in one list element, after "/v" and a blank. Its inner
    // blanks must not split it here, unlike on the Windows Installer route, where each property
    // becomes an argument of its own.
    QTest::addColumn<QString>("properties");
    QTest::addColumn<QStringList>("arguments");

    QTest::addRow("both, SATA")
        << "QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES SET_RAIDSATA=YES /qr"
        << QStringList{"/S", "/v QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES SET_RAIDSATA=YES /qr",
                       "/clone_wait"};
    QTest::addRow("utility") << "QTLAUNCH=1 SETRAIDMORVO=YES /qr"
                             << QStringList{"/S", "/v QTLAUNCH=1 SETRAIDMORVO=YES /qr",
                                            "/clone_wait"};
    // Even the fixed /S and /clone_wait are dropped when the property text is empty, so the list
    // has no elements rather than two.
    QTest::addRow("nothing ticked: no arguments at all") << QString() << QStringList{};
}

void RulesTest::packageRouteArguments()
{
    QFETCH(QString, properties);
    QFETCH(QStringList, arguments);

    QCOMPARE(rules::packageRouteArguments(properties), arguments);
}

// The Windows Installer route is one command string; the process facility splits it at blanks.
void RulesTest::msiRouteArguments_data()
{
    QTest::addColumn<QString>("properties");
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QStringList>("split");

    // The package path has no blanks, so it can stand unquoted in the command string and still
    // come out of the split as one element. A path with blanks would need quotes there.
    const QString msi = QStringLiteral("C:\\KQZ\\KQZ_Chipset_Drivers\\KQZ_Chipset_Drivers.msi");
    QTest::addRow("both, SATA")
        << "QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES SET_RAIDSATA=YES /qr"
        << "C:\\Windows\\System32\\MsiExec.exe /i " + msi +
               " QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES SET_RAIDSATA=YES /qr"
        << QStringList{
               rules::kMsiExecPath, "/i", msi, "QTLAUNCH=1", "SETKQZ_RAID=YES", "SETRAIDMORVO=YES",
               "SET_RAIDSATA=YES",  "/qr"};
    // The two feature names are joined by a comma without a blank, which keeps ADDLOCAL in one
    // piece when the string is split. A blank after the comma would turn RAIDMORVO into a separate
    // argument.
    QTest::addRow("both installed, NVMe")
        << "QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES SET_RAIDNVME=YES "
           "ADDLOCAL=KQZ_RAID,RAIDMORVO /qr"
        << "C:\\Windows\\System32\\MsiExec.exe /i " + msi +
               " QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES SET_RAIDNVME=YES "
               "ADDLOCAL=KQZ_RAID,RAIDMORVO /qr"
        << QStringList{rules::kMsiExecPath,
                       "/i",
                       msi,
                       "QTLAUNCH=1",
                       "SETKQZ_RAID=YES",
                       "SETRAIDMORVO=YES",
                       "SET_RAIDNVME=YES",
                       "ADDLOCAL=KQZ_RAID,RAIDMORVO",
                       "/qr"};
    // An empty property text removes /i and the package path as well, leaving just the program.
    QTest::addRow("nothing ticked: the bare program")
        << QString() << rules::kMsiExecPath << QStringList{rules::kMsiExecPath};
}

void RulesTest::msiRouteArguments()
{
    QFETCH(QString, properties);
    QFETCH(QString, commandLine);
    QFETCH(QStringList, split);

    // The string is checked first, then what QProcess makes of it. The second check catches a
    // string that looks right but splits wrongly: in the first row the program, /i, the package,
    // four properties and /qr have to come out as eight elements.
    const QString built = rules::msiInstallCommandLine(rules::kMsiExecPath, properties);
    QCOMPARE(built, commandLine);
    QCOMPARE(QProcess::splitCommand(built), split);
}

void RulesTest::routeMarker_data()
{
    // The route is chosen by finding C:\KQZ anywhere in the value, ignoring case. There is no
    // check for a folder boundary, so C:\KQZSomething counts too. Drive and backslash are part of
    // the marker, which is why D:\KQZ\x and C:/KQZ/x do not count.
    QTest::addColumn<QString>("launchedFrom");
    QTest::addColumn<bool>("msiRoute");

    QTest::addRow("missing value") << QString() << false;
    QTest::addRow("empty value") << "" << false;
    QTest::addRow("the extract folder") << "C:\\KQZ\\ChipsetDriversExtract" << true;
    QTest::addRow("small letters") << "c:\\kqz\\chipsetdriversextract" << true;
    QTest::addRow("marker in the middle") << "launched from C:\\KQZ today" << true;
    QTest::addRow("marker alone") << "C:\\KQZ" << true;
    QTest::addRow("any folder starting with the marker") << "C:\\KQZSomething" << true;
    QTest::addRow("other drive") << "D:\\KQZ\\x" << false;
    QTest::addRow("forward slash") << "C:/KQZ/x" << false;
    QTest::addRow("other folder") << "C:\\Users\\me\\Downloads" << false;
}

void RulesTest::routeMarker()
{
    QFETCH(QString, launchedFrom);
    QFETCH(bool, msiRoute);

    QCOMPARE(rules::isMsiRoute(launchedFrom), msiRoute);
}

void RulesTest::olderWindows_data()
{
    // Two kinds of comparison meet here, both ignoring case. "7" and "7SP1" have to be the whole
    // text, while "vista" may stand anywhere in it. Searching for a 7 inside the text would
    // wrongly take "17" as older, and the row with a trailing blank shows that nothing is trimmed.
    QTest::addColumn<QString>("productVersion");
    QTest::addColumn<bool>("older");

    QTest::addRow("7") << "7" << true;
    QTest::addRow("7SP1") << "7SP1" << true;
    QTest::addRow("7sp1 in small letters") << "7sp1" << true;
    QTest::addRow("Vista") << "Vista" << true;
    QTest::addRow("VISTA in capitals") << "VISTA" << true;
    QTest::addRow("vista inside a longer text") << "Windows vista SP2" << true;
    QTest::addRow("7 with a blank") << "7 " << false;
    QTest::addRow("10") << "10" << false;
    QTest::addRow("8") << "8" << false;
    QTest::addRow("8.1") << "8.1" << false;
    QTest::addRow("17") << "17" << false;
    QTest::addRow("empty") << "" << false;
    QTest::addRow("null") << QString() << false;
}

void RulesTest::olderWindows()
{
    QFETCH(QString, productVersion);
    QFETCH(bool, older);

    QCOMPARE(rules::isOlderWindows(productVersion), older);
}

// QML hands "" as an empty, non-null text; a missing registry value is a null text. The empty
// name is found in both.
void RulesTest::featureTest_data()
{
    // The deployed list is searched for the name as plain text, ignoring case and without
    // splitting at commas. A name that is part of a longer one is therefore found as well, which
    // matters if a feature is ever added whose name contains another's.
    QTest::addColumn<QString>("deployed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");

    QTest::addRow("both in small letters, driver") << "kqz_raid,raidmorvo"
                                                   << "KQZ_RAID" << true;
    QTest::addRow("both in small letters, utility") << "kqz_raid,raidmorvo"
                                                    << "RAIDMORVO" << true;
    QTest::addRow("driver alone, driver") << "KQZ_RAID"
                                          << "KQZ_RAID" << true;
    QTest::addRow("driver alone, utility") << "KQZ_RAID"
                                           << "RAIDMORVO" << false;
    QTest::addRow("no separator needed") << "XXRAIDMORVOXX"
                                         << "RAIDMORVO" << true;
    QTest::addRow("missing value, driver") << QString() << "KQZ_RAID" << false;
    QTest::addRow("empty value, utility") << ""
                                          << "RAIDMORVO" << false;
    // An empty text is contained in every text, so this answer is true without saying that
    // anything is deployed. Callers that want a real answer have to pass a real name.
    QTest::addRow("empty name in a text") << "KQZ_RAID"
                                          << "" << true;
    QTest::addRow("empty name in an empty value") << ""
                                                  << "" << true;
    QTest::addRow("empty name in a missing value") << QString() << "" << true;
    QTest::addRow("null name in a missing value") << QString() << QString() << true;
    // The search runs one way: the value has to contain the name. A value that is merely a part of
    // the name is no match.
    QTest::addRow("longer name than value") << "RAID"
                                            << "KQZ_RAID" << false;
}

void RulesTest::featureTest()
{
    QFETCH(QString, deployed);
    QFETCH(QString, name);
    QFETCH(bool, found);

    QCOMPARE(rules::hasFeature(deployed, name), found);
}

void RulesTest::registryValueToText_data()
{
    // The column holds QVariant because a registry value can arrive as text, a list, a number or
    // bytes, and the rule picks the conversion by that type. QCOMPARE treats a null and an empty
    // QString as equal, so the table does not tell the two apart.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");

    QTest::addRow("missing") << QVariant() << QString();
    QTest::addRow("text") << QVariant(QStringLiteral("KQZ_RAID,RAIDMORVO")) << "KQZ_RAID,RAIDMORVO";
    QTest::addRow("empty text") << QVariant(QString("")) << QString();
    QTest::addRow("list joined with commas")
        << QVariant(QStringList{"KQZ_RAID", "RAIDMORVO"}) << "KQZ_RAID,RAIDMORVO";
    QTest::addRow("list of one") << QVariant(QStringList{"RAIDMORVO"}) << "RAIDMORVO";
    QTest::addRow("empty list") << QVariant(QStringList{}) << QString();
    QTest::addRow("variant list") << QVariant(QVariantList{QStringLiteral("KQZ_RAID"), 7})
                                  << "KQZ_RAID,7";
    // The empty element ends the list, as it does in a registry value made of several strings, so
    // RAIDMORVO is lost rather than joined behind a double comma. The variant list below follows
    // the same rule, and its 7 is dropped.
    QTest::addRow("list ends at its first empty element")
        << QVariant(QStringList{"KQZ_RAID", "", "RAIDMORVO"}) << "KQZ_RAID";
    QTest::addRow("variant list ends at its first empty element")
        << QVariant(QVariantList{QStringLiteral("KQZ_RAID"), QString(), 7}) << "KQZ_RAID";
    QTest::addRow("number") << QVariant(42) << "42";
    // Registry numbers are unsigned, but the value arrives as a signed int. The 32 bits of -1 have
    // to be read as unsigned, giving 4294967295. Widening to 64 bits before dropping the sign
    // would give 18446744073709551615, which is right only for the quad word in the next row.
    QTest::addRow("double word with the top bit, as the toolkit hands it over")
        << QVariant(-1) << "4294967295";
    QTest::addRow("quad word with the top bit, as the toolkit hands it over")
        << QVariant(qlonglong(-1)) << "18446744073709551615";
    // 4294967296 is one more than 32 bits can hold, so cutting the value down to a double word
    // would turn it into 0.
    QTest::addRow("quad word") << QVariant(qlonglong(4294967296LL)) << "4294967296";
    QTest::addRow("large number") << QVariant(qulonglong(4294967296ULL)) << "4294967296";
    QTest::addRow("bytes as text") << QVariant(QByteArray("C:\\KQZ")) << "C:\\KQZ";
}

void RulesTest::registryValueToText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);

    QCOMPARE(rules::registryValueToText(value), text);
}

void RulesTest::packageKey_data()
{
    // Only the exact text "x86_64" leads to the WOW6432Node key. Case and blanks count, and
    // anything else, arm64 and the empty text included, falls back to the plain key.
    QTest::addColumn<QString>("architecture");
    QTest::addColumn<QString>("key");

    const QString wow =
        QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\KQZ\\KQZ_Chipset_Drivers");
    const QString plain = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\KQZ\\KQZ_Chipset_Drivers");
    QTest::addRow("x86_64") << "x86_64" << wow;
    QTest::addRow("X86_64 in capitals") << "X86_64" << plain;
    QTest::addRow("i386") << "i386" << plain;
    QTest::addRow("arm64") << "arm64" << plain;
    QTest::addRow("x86_64 with a blank") << "x86_64 " << plain;
    QTest::addRow("empty") << "" << plain;
}

void RulesTest::packageKey()
{
    QFETCH(QString, architecture);
    QFETCH(QString, key);

    QCOMPARE(rules::packageKeyFor(architecture), key);
}

// The ".." stays unresolved and the quotes keep a path with blanks in one piece.
void RulesTest::packageExePath_data()
{
    // Forward slashes become backslashes, "\..\Packages\KQZ_Chipset_Drivers.exe" is appended and
    // the whole is put in quotes. The quotes belong to the returned text, so whoever wants a bare
    // file path has to take them off first.
    QTest::addColumn<QString>("applicationDir");
    QTest::addColumn<QString>("path");

    QTest::addRow("plain folder") << "C:/X/Bin"
                                  << "\"C:\\X\\Bin\\..\\Packages\\KQZ_Chipset_Drivers.exe\"";
    QTest::addRow("folder with blanks")
        << "C:/Program Files (x86)/KQZ/Bin"
        << "\"C:\\Program Files (x86)\\KQZ\\Bin\\..\\Packages\\KQZ_Chipset_Drivers.exe\"";
    QTest::addRow("drive root") << "D:"
                                << "\"D:\\..\\Packages\\KQZ_Chipset_Drivers.exe\"";
    // A Unix folder gets backslashes as well, which no Unix host can open. sim::mapProgramPath
    // reverses this: its row with a quoted host path drops the quotes and restores the slashes.
    QTest::addRow("host folder of the simulated machine")
        << "/tmp/sim root/C/KQZ/Bin"
        << "\"\\tmp\\sim root\\C\\KQZ\\Bin\\..\\Packages\\KQZ_Chipset_Drivers.exe\"";
}

void RulesTest::packageExePath()
{
    QFETCH(QString, applicationDir);
    QFETCH(QString, path);

    QCOMPARE(rules::packageExePath(applicationDir), path);
}

// The Windows Installer's codes for work done, and a few of its many for work not done.
void RulesTest::successExitCode_data()
{
    // Success is a short list of codes, not "zero" and not a range: 1641 and 3010 count as done,
    // although other nonzero codes near 1641, such as 1603 and 1619, are failures.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("success");

    QTest::addRow("done") << 0 << true;
    QTest::addRow("done, a restart started") << 1641 << true;
    QTest::addRow("done, a restart needed") << 3010 << true;
    QTest::addRow("failed") << 1603 << false;
    QTest::addRow("cancelled by the user") << 1602 << false;
    QTest::addRow("another installation under way") << 1618 << false;
    QTest::addRow("the package could not be opened") << 1619 << false;
    QTest::addRow("the product is not installed") << 1605 << false;
    QTest::addRow("a generic failure") << 1 << false;
    // 1603 as a Unix host keeps it: its low eight bits.
    QTest::addRow("failed, on the simulated machine") << 67 << false;
    // 0xC0000005 does not fit a positive int and becomes -1073741819 after the cast. A test such
    // as "not above zero" would let it through as success, so negative codes have to be refused.
    QTest::addRow("an exception code") << int(0xC0000005u) << false;
    QTest::addRow("a negative code") << -1 << false;
}

void RulesTest::successExitCode()
{
    QFETCH(int, exitCode);
    QFETCH(bool, success);
    QCOMPARE(rules::isSuccessExitCode(exitCode), success);
}

// What the Windows Installer would split or cut is refused; any other text passes as it is.
void RulesTest::passableUninstallTarget_data()
{
    // Refused are the empty text, the double quote and control characters; the rest passes
    // unchanged. The rule answers yes or no and does not repair a target.
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("passable");

    QTest::addRow("a product code") << "{0B5D1E2A-1111-2222-3333-444455556666}" << true;
    QTest::addRow("a path with blanks, brackets and a percent sign")
        << "C:\\Program Files (x86)\\KQZ\\100% utility.msi" << true;
    QTest::addRow("an apostrophe, an exclamation mark and a slash") << "{X}'!/qn" << true;
    // The last character lies beyond U+FFFF and takes two QChar units in a QString. A check that
    // goes unit by unit must accept both halves.
    QTest::addRow("text beyond ASCII") << QStringLiteral("Pr\u00fcfung \u03a9 \U0001F600") << true;
    // The blank, 0x20, comes directly after the last refused C0 character, 0x1f, so this row fixes
    // the upper edge of that range. It also shows that the text is not trimmed before the test for
    // emptiness.
    QTest::addRow("a blank alone") << " " << true;
    QTest::addRow("empty") << "" << false;
    // Inside a quoted argument this quote would close it early, and "/i evil.msi" would be read as
    // further options instead of as part of the target.
    QTest::addRow("a quote") << "{X}\" /i evil.msi" << false;
    QTest::addRow("a carriage return") << "{X}\r/i evil.msi" << false;
    QTest::addRow("a line feed") << "{X}\n/i evil.msi" << false;
    QTest::addRow("a tab") << "{X}\t/i" << false;
    QTest::addRow("a vertical tab") << "{X}\v/i" << false;
    QTest::addRow("a form feed") << "{X}\f/i" << false;
    QTest::addRow("the first control character") << QString(QChar(0x01)) << false;
    QTest::addRow("the last C0 control character") << QString(QChar(0x1f)) << false;
    QTest::addRow("DEL") << QStringLiteral("{X}\u007f") << false;
    QTest::addRow("next line (C1)") << QStringLiteral("{X}\u0085/i") << false;
    // The NUL is added as a QChar because a plain char string converted to QString would end at
    // it. The row would then test just "{X}", which is passable.
    QTest::addRow("a NUL inside") << QStringLiteral("{X}") + QChar(0) + QStringLiteral("/i")
                                  << false;
}

void RulesTest::passableUninstallTarget()
{
    QFETCH(QString, target);
    QFETCH(bool, passable);

    QCOMPARE(rules::isPassableUninstallTarget(target), passable);
}

void RulesTest::logFileAddress_data()
{
    QTest::addColumn<QString>("systemRoot");
    QTest::addColumn<QString>("address");

    QTest::addRow("C:\\Windows") << "C:\\Windows"
                                 << "file:///C:/Windows/DPINST.LOG";
    QTest::addRow("D:\\WINNT") << "D:\\WINNT"
                               << "file:///D:/WINNT/DPINST.LOG";
    QTest::addRow("unset") << QString() << "file:////DPINST.LOG";
    QTest::addRow("forward slashes kept") << "C:/Windows"
                                          << "file:///C:/Windows/DPINST.LOG";
    QTest::addRow("trailing backslash") << "C:\\Windows\\"
                                        << "file:///C:/Windows//DPINST.LOG";
    QTest::addRow("nested") << "E:\\OS\\Windows"
                            << "file:///E:/OS/Windows/DPINST.LOG";
}

void RulesTest::logFileAddress()
{
    QFETCH(QString, systemRoot);
    QFETCH(QString, address);

    const QString built = rules::logFileAddress(systemRoot);
    QCOMPARE(built, address);
    // Checked apart from the expected text, so that a new row whose own expectation contains a
    // backslash fails too.
    QVERIFY(!built.contains(QLatin1Char('\\')));
}

// The simulated machine's program-path mapping; only program paths are mapped.
void RulesTest::simProgramPath_data()
{
    // A surrounding pair of quotes comes off first. A drive letter, colon and separator then
    // become a folder under the root, named by the capital letter, and a path that starts with a
    // backslash only gets its slashes turned. Other text stays as it is.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("host");

    QTest::addRow("Windows Installer") << "C:\\Windows\\System32\\MsiExec.exe"
                                       << "/r/C/Windows/System32/MsiExec.exe";
    QTest::addRow("extract-only program")
        << "C:\\KQZ\\ChipsetDriversExtract\\MSIFiles\\Packages\\KQZ_Chipset_Drivers.exe"
        << "/r/C/KQZ/ChipsetDriversExtract/MSIFiles/Packages/KQZ_Chipset_Drivers.exe";
    QTest::addRow("small drive letter") << "d:\\Tools\\x.exe"
                                        << "/r/D/Tools/x.exe";
    QTest::addRow("forward slashes") << "C:/KQZ/x.exe"
                                     << "/r/C/KQZ/x.exe";
    QTest::addRow("quoted drive path") << "\"C:\\Program Files\\x.exe\""
                                       << "/r/C/Program Files/x.exe";
    // This is the form packageExePath produces when the program runs from a host folder. The path
    // is already a host path, so the root "/r" is not put in front, and the ".." stays for the
    // file system to resolve.
    QTest::addRow("quoted host path with blanks and ..")
        << "\"\\tmp\\sim root\\Bin\\..\\Packages\\KQZ_Chipset_Drivers.exe\""
        << "/tmp/sim root/Bin/../Packages/KQZ_Chipset_Drivers.exe";
    QTest::addRow("host path") << "\\usr\\bin\\true"
                               << "/usr/bin/true";
    QTest::addRow("drive path with ..") << "C:\\KQZ\\Bin\\..\\x.exe"
                                        << "/r/C/KQZ/Bin/../x.exe";
    // Quotes are removed only as a pair. With the opening quote kept, the text no longer starts
    // with a drive letter, so it is not mapped and even its backslash remains.
    QTest::addRow("one quote only is kept") << "\"C:\\x.exe"
                                            << "\"C:\\x.exe";
    // One character is both the first and the last, so testing the two ends alone would take it
    // for a pair. Removing quotes needs a length of at least two.
    QTest::addRow("lone quote") << "\""
                                << "\"";
    // Without a separator after the colon this is no full drive path, so it is left alone instead
    // of becoming /r/C/x.exe.
    QTest::addRow("drive without separator") << "C:x.exe"
                                             << "C:x.exe";
    QTest::addRow("plain name") << "MsiExec.exe"
                                << "MsiExec.exe";
    QTest::addRow("empty") << ""
                           << "";
    QTest::addRow("unix path unchanged") << "/usr/bin/true"
                                         << "/usr/bin/true";
    // The two bytes decode to a single accented letter in front of the colon. A general Unicode
    // letter test would accept it as a drive, so the check has to be limited to A to Z in either
    // case.
    QTest::addRow("non-ASCII letter is no drive")
        << QString::fromUtf8("\xc3\xa9:\\x") << QString::fromUtf8("\xc3\xa9:\\x");
}

void RulesTest::simProgramPath()
{
    QFETCH(QString, program);
    QFETCH(QString, host);

    QCOMPARE(sim::mapProgramPath(QStringLiteral("/r"), program), host);
}

// Starts the tests with a QCoreApplication and no display, which is enough for rules over plain
// values; a test needing GUI classes would need another main macro. The moc include below has to
// stay, because RulesTest declares Q_OBJECT inside a .cpp file.
QTEST_GUILESS_MAIN(RulesTest)
#include "tst_rules.moc"
