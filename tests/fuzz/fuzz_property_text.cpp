// The install property text over all its inputs, with the storage mode either set directly
// (also the contradictory state with both flags up, which the slots never produce) or taken
// from a fuzzed argument list the way the start values take it. The text is then carried through
// both install routes, and the Windows Installer route's command line is split back the way the
// process facility splits it.

#include "FuzzInput.h"
#include "Rules.h"

#include <QProcess>

using fuzz::show;

namespace {

enum class Storage
{
    None,
    Nvme,
    Sata
};

// The table of property texts, row by row, as the package's installer expects them.
QString expectedText(bool driver, bool utility, Storage storage, bool installed)
{
    if (driver && utility) {
        switch (storage) {
        case Storage::Nvme:
            return installed
                       ? QStringLiteral("QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES "
                                        "SET_RAIDNVME=YES ADDLOCAL=KQZ_RAID,RAIDMORVO /qr")
                       : QStringLiteral(
                             "QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES SET_RAIDNVME=YES /qr");
        case Storage::Sata:
            return installed
                       ? QStringLiteral("QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES "
                                        "SET_RAIDSATA=YES ADDLOCAL=KQZ_RAID,RAIDMORVO /qr")
                       : QStringLiteral(
                             "QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES SET_RAIDSATA=YES /qr");
        case Storage::None:
            return QStringLiteral("QTLAUNCH=1 SETKQZ_RAID=YES SETRAIDMORVO=YES /qr");
        }
    }
    if (driver) {
        switch (storage) {
        case Storage::Nvme:
            return installed
                       ? QStringLiteral(
                             "QTLAUNCH=1 SETKQZ_RAID=YES SET_RAIDNVME=YES ADDLOCAL=KQZ_RAID /qr")
                       : QStringLiteral("QTLAUNCH=1 SETKQZ_RAID=YES SET_RAIDNVME=YES /qr");
        case Storage::Sata:
            return installed
                       ? QStringLiteral(
                             "QTLAUNCH=1 SETKQZ_RAID=YES SET_RAIDSATA=YES ADDLOCAL=KQZ_RAID /qr")
                       : QStringLiteral("QTLAUNCH=1 SETKQZ_RAID=YES SET_RAIDSATA=YES /qr");
        case Storage::None:
            return QStringLiteral("QTLAUNCH=1 SETKQZ_RAID=YES /qr");
        }
    }
    if (utility)
        return installed ? QStringLiteral("QTLAUNCH=1 SETRAIDMORVO=YES ADDLOCAL=RAIDMORVO /qr")
                         : QStringLiteral("QTLAUNCH=1 SETRAIDMORVO=YES /qr");
    return QString();
}

// The shape every text must have, whatever the table says.
void checkShape(const QString &text, bool driver, bool utility, const rules::StorageMode &mode,
                bool installed)
{
    const auto detail = [&] {
        return show(text) + QStringLiteral(" driver %1 utility %2 nvme %3 sata %4 installed %5")
                                .arg(driver)
                                .arg(utility)
                                .arg(mode.nvme)
                                .arg(mode.sata)
                                .arg(installed);
    };
    FUZZ_CHECK(text.isEmpty() == (!driver && !utility), detail());
    if (text.isEmpty())
        return;
    FUZZ_CHECK(text.startsWith(QLatin1String("QTLAUNCH=1")), detail());
    FUZZ_CHECK(text.endsWith(QLatin1String("/qr")), detail());
    FUZZ_CHECK(!text.contains(QLatin1Char('"')), detail());

    const QStringList items = text.split(QLatin1Char(' '));
    FUZZ_CHECK(!items.contains(QString()), detail()); // single blanks, none at either end
    FUZZ_CHECK(items.count(QStringLiteral("QTLAUNCH=1")) == 1, detail());
    FUZZ_CHECK(items.count(QStringLiteral("/qr")) == 1, detail());
    FUZZ_CHECK(items.contains(QStringLiteral("SETKQZ_RAID=YES")) == driver, detail());
    FUZZ_CHECK(items.contains(QStringLiteral("SETRAIDMORVO=YES")) == utility, detail());

    const bool nvmeItem = items.contains(QStringLiteral("SET_RAIDNVME=YES"));
    const bool sataItem = items.contains(QStringLiteral("SET_RAIDSATA=YES"));
    FUZZ_CHECK(!(nvmeItem && sataItem), detail());
    FUZZ_CHECK(!(nvmeItem || sataItem) || driver, detail());
    FUZZ_CHECK((nvmeItem || sataItem) == (driver && (mode.nvme || mode.sata)), detail());

    QStringList added;
    for (const QString &item : items) {
        if (item.startsWith(QLatin1String("ADDLOCAL=")))
            added << item.mid(9);
    }
    FUZZ_CHECK(added.size() <= 1, detail());
    if (added.isEmpty())
        return;
    FUZZ_CHECK(installed, detail());
    QStringList features = added.first().split(QLatin1Char(','));
    FUZZ_CHECK(!features.isEmpty(), detail());
    for (const QString &feature : features) {
        const bool ticked = (feature == QLatin1String("KQZ_RAID") && driver) ||
                            (feature == QLatin1String("RAIDMORVO") && utility);
        FUZZ_CHECK(ticked, detail());
    }
    const int count = features.size();
    FUZZ_CHECK(features.removeDuplicates() == 0 && count <= 2, detail());
}

void checkRoutes(const QString &text)
{
    const QStringList packageArgs = rules::packageRouteArguments(text);
    const QString msiCommand = rules::msiInstallCommandLine(rules::kMsiExecPath, text);
    if (text.isEmpty()) {
        FUZZ_CHECK(packageArgs.isEmpty(), show(packageArgs));
        FUZZ_CHECK(msiCommand == rules::kMsiExecPath, show(msiCommand));
        return;
    }
    FUZZ_CHECK(packageArgs == QStringList({QStringLiteral("/S"), QStringLiteral("/v ") + text,
                                           QStringLiteral("/clone_wait")}),
               show(packageArgs));
    // The one command string is split at blanks by the process facility: every element must
    // come out whole, with no quote or blank inside.
    const QStringList split = QProcess::splitCommand(msiCommand);
    const QStringList expected =
        QStringList({rules::kMsiExecPath, QStringLiteral("/i"), rules::kMsiDatabase}) +
        text.split(QLatin1Char(' '));
    FUZZ_CHECK(split == expected, show(split));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const uint8_t choices = in.byte();
    const bool driver = choices & 1;
    const bool utility = choices & 2;
    const bool installed = choices & 4;
    rules::StorageMode mode;
    if (choices & 8) {
        mode = rules::applyStorageSwitch(fuzz::argumentList(in), rules::StorageMode{});
    } else {
        mode.nvme = choices & 16;
        mode.sata = choices & 32;
    }

    const QString text = rules::installProperties(driver, utility, mode, installed);
    const Storage storage = mode.nvme ? Storage::Nvme : mode.sata ? Storage::Sata : Storage::None;
    FUZZ_CHECK(text == expectedText(driver, utility, storage, installed), show(text));
    checkShape(text, driver, utility, mode, installed);
    checkRoutes(text);
    return 0;
}
