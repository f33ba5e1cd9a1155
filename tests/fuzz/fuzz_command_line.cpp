// The command-line grammar over arbitrary argument lists: any count (also none at all, not even
// the program path), any text in any element. Each rule is checked against the grammar as the
// table by element count states it, written out again here independently of the rules' code.

#include "FuzzInput.h"
#include "Rules.h"

#include <climits>

using fuzz::show;

namespace {

// Element i when it exists; the grammar never looks at an element that is not there.
bool elementEquals(const QStringList &args, long long i, const QString &word)
{
    return i >= 0 && i < args.size() && args[int(i)] == word;
}

bool expectedOffer(const QStringList &args, long long position, const QString &command)
{
    const int n = args.size();
    if (n < 2)
        return false;
    if (n == 3 || n == 4)
        return elementEquals(args, position, command);
    return elementEquals(args, 1, command);
}

void checkOffer(const QStringList &args, int position, const QString &command)
{
    const bool offered = rules::offersComponent(args, position, command);
    const auto detail = [&] {
        return show(args) + QStringLiteral(" position %1 command ").arg(position) + show(command);
    };
    FUZZ_CHECK(offered == expectedOffer(args, position, command), detail());
    FUZZ_CHECK(!offered || args.contains(command), detail());
}

void checkStorage(const QStringList &args)
{
    const rules::StorageMode cleared;
    const rules::StorageMode mode = rules::applyStorageSwitch(args, cleared);
    const auto detail = [&] { return show(args); };
    FUZZ_CHECK(!(mode.nvme && mode.sata), detail());
    FUZZ_CHECK(mode.nvme == (args.size() == 4 && args[3] == QLatin1String("/SET_RAIDNVME")),
               detail());
    FUZZ_CHECK(mode.sata == (args.size() == 4 && args[3] == QLatin1String("/SET_RAIDSATA")),
               detail());

    // Every offer query applies the switch again; the flags must end where they were.
    rules::StorageMode again = mode;
    for (int i = 0; i < 3; ++i)
        again = rules::applyStorageSwitch(args, again);
    FUZZ_CHECK(again.nvme == mode.nvme && again.sata == mode.sata, detail());

    // Any other count than 4 elements leaves whatever state it finds, also a contradictory one.
    if (args.size() != 4) {
        const rules::StorageMode both{true, true};
        const rules::StorageMode kept = rules::applyStorageSwitch(args, both);
        FUZZ_CHECK(kept.nvme && kept.sata, detail());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const QStringList args = fuzz::argumentList(in);
    const int n = args.size();
    const auto detail = [&] { return show(args); };

    const bool uninstall = rules::isUninstallMode(args);
    FUZZ_CHECK(uninstall == elementEquals(args, 1, QStringLiteral("/U")), detail());

    const QString target = rules::uninstallTarget(args);
    if (uninstall)
        FUZZ_CHECK(target == (n >= 3 ? args[2] : QString()), detail());
    else
        FUZZ_CHECK(target.isEmpty(), detail());

    FUZZ_CHECK(rules::upgradeQuery(args) == elementEquals(args, 1, QStringLiteral("/SET_RAIDNVME")),
               detail());

    // The two questions the interface asks, and every other pairing of a position with a word
    // that could matter: the list's own elements, the known switches, and a word that is
    // certainly absent (longer than any element).
    const int positions[] = {INT_MIN, -1, 0, 1, 2, 3, 4, n - 1, n, n + 1, INT_MAX};
    QStringList commands = fuzz::knownWords();
    for (int i = 0; i < std::min(n, 8); ++i)
        commands << args[i];
    const QString absent = args.join(QString()) + QLatin1Char('x');
    for (const int position : positions) {
        for (const QString &command : commands)
            checkOffer(args, position, command);
        FUZZ_CHECK(!rules::offersComponent(args, position, absent), detail());
    }

    checkStorage(args);
    return 0;
}
