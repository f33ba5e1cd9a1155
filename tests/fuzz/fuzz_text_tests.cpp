// The tests over registry and system texts: the package key by architecture, the feature and
// route tests (plain substring, letter case ignored), the older-Windows test and the log's
// address. Case-insensitive answers are compared with a plain lower-case model only where both
// texts are ASCII; beyond ASCII, the toolkit's case folding decides, and only the implications
// that hold under any folding are checked.

#include "FuzzInput.h"
#include "Rules.h"

using fuzz::Encoding;
using fuzz::show;

namespace {

bool isAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 128)
            return false;
    }
    return true;
}

// Lower case of ASCII letters only, the rest untouched.
QString asciiLower(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return out;
}

bool containsIgnoringCase(const QString &text, const QString &part)
{
    return asciiLower(text).contains(asciiLower(part));
}

// An exact occurrence of part that does not begin on the second half of a surrogate pair.
// The toolkit's case-insensitive search compares whole characters, so it rightly does not
// count a match that begins inside one; every other exact match it must count.
bool containsOnCharacterBoundary(const QString &text, const QString &part)
{
    for (int at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + 1)) {
        const bool insidePair =
            at > 0 && text.at(at - 1).isHighSurrogate() && text.at(at).isLowSurrogate();
        if (!insidePair)
            return true;
    }
    return false;
}

void checkFeature(const QString &deployed, const QString &name)
{
    const bool found = rules::hasFeature(deployed, name);
    const auto detail = [&] { return show(deployed) + QStringLiteral(" ") + show(name); };
    FUZZ_CHECK(!containsOnCharacterBoundary(deployed, name) || found, detail());
    if (isAscii(deployed) && isAscii(name))
        FUZZ_CHECK(found == containsIgnoringCase(deployed, name), detail());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const uint8_t choice = in.byte();
    const Encoding encoding = (choice & 3) == 0   ? Encoding::Utf8
                              : (choice & 3) == 1 ? Encoding::Utf16
                                                  : Encoding::Latin1;
    const QString name = in.text(encoding, 16);
    const QString text = in.rest(encoding);

    const QString key = rules::packageKeyFor(text);
    FUZZ_CHECK(key ==
                   (text == QLatin1String("x86_64") ? rules::kPackageKey64 : rules::kPackageKey32),
               show(text));

    checkFeature(text, name);
    checkFeature(text, QStringLiteral("KQZ_RAID"));
    checkFeature(text, QStringLiteral("RAIDMORVO"));
    FUZZ_CHECK(rules::hasFeature(text, QString()), show(text));

    const bool msi = rules::isMsiRoute(text);
    FUZZ_CHECK(!text.contains(QLatin1String("C:\\KQZ")) || msi, show(text));
    if (isAscii(text))
        FUZZ_CHECK(msi == containsIgnoringCase(text, QStringLiteral("c:\\kqz")), show(text));

    const bool older = rules::isOlderWindows(text);
    if (isAscii(text)) {
        const QString lower = asciiLower(text);
        FUZZ_CHECK(older == (lower == QLatin1String("7") || lower.contains(QLatin1String("7sp")) ||
                             lower.contains(QLatin1String("vista"))),
                   show(text));
    }

    const QString address = rules::logFileAddress(text);
    FUZZ_CHECK(address.startsWith(QLatin1String("file:///")), show(address));
    FUZZ_CHECK(address.endsWith(QLatin1String("/DPINST.LOG")), show(address));
    FUZZ_CHECK(!address.contains(QLatin1Char('\\')), show(address));
    return 0;
}
