#pragma once

// Turns libFuzzer's byte string into the plain values the rules take: texts decoded in several
// ways (UTF-8, raw UTF-16 code units including lone surrogates, Latin-1), argument lists, and
// small numbers. Every read past the end yields zeros, so any input decodes to something.

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fuzz {

// Ends the run with the broken rule's description; libFuzzer saves the input that did it.
[[noreturn]] inline void fail(const char *rule, const QString &detail = QString())
{
    std::fprintf(stderr, "RULE BROKEN: %s\n", rule);
    if (!detail.isEmpty())
        std::fprintf(stderr, "  %s\n", detail.toUtf8().constData());
    std::abort();
}

#define FUZZ_CHECK(condition, detail)                                                              \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::fuzz::fail(#condition, (detail));                                                    \
    } while (false)

// How a run of bytes becomes text.
enum class Encoding
{
    Utf8,
    Utf16,
    Latin1
};

inline QString decode(const uint8_t *data, size_t size, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    case Encoding::Latin1:
        return QString::fromLatin1(reinterpret_cast<const char *>(data), int(size));
    case Encoding::Utf16: {
        // Copied into aligned storage: the fuzzer's buffer has no alignment promise.
        std::vector<char16_t> units(size / 2);
        if (!units.empty())
            std::memcpy(units.data(), data, units.size() * 2);
        return QString::fromUtf16(units.data(), int(units.size()));
    }
    }
    return QString();
}

// Quotes a text for a failure message, showing control characters and non-ASCII as escapes.
inline QString show(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f && c != QLatin1Char('"'))
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out + QLatin1Char('"');
}

inline QString show(const QStringList &list)
{
    QStringList shown;
    for (const QString &item : list)
        shown << show(item);
    return QLatin1Char('[') + shown.join(QStringLiteral(", ")) + QLatin1Char(']');
}

class Input
{
public:
    Input(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_pos >= m_size; }
    size_t remaining() const { return atEnd() ? 0 : m_size - m_pos; }

    uint8_t byte() { return atEnd() ? 0 : m_data[m_pos++]; }
    bool flag() { return byte() & 1; }
    uint32_t u32()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | byte();
        return value;
    }
    uint64_t u64() { return (uint64_t(u32()) << 32) | u32(); }

    // A text of up to maxBytes bytes of the rest, in the given encoding.
    QString text(Encoding encoding, size_t maxBytes)
    {
        const size_t n = std::min<size_t>(byte() % (maxBytes + 1), remaining());
        const QString decoded = decode(m_data + m_pos, n, encoding);
        m_pos += n;
        return decoded;
    }

    // The rest of the input as text.
    QString rest(Encoding encoding)
    {
        const QString decoded = decode(m_data + m_pos, remaining(), encoding);
        m_pos = m_size;
        return decoded;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Words that the rules look for, and near misses of them, so that the fuzzer reaches the
// interesting branches at once instead of having to guess fourteen exact characters.
inline const QStringList &knownWords()
{
    static const QStringList words{
        QStringLiteral("C:\\KQZ\\Bin\\RaidInstaller.exe"),
        QStringLiteral("/U"),
        QStringLiteral("/u"),
        QStringLiteral("/SETKQZ_RAID"),
        QStringLiteral("/setkqz_raid"),
        QStringLiteral("/SETRAIDMORVO"),
        QStringLiteral("/SETRAIDMORVO "),
        QStringLiteral("/SET_RAIDNVME"),
        QStringLiteral("/set_raidnvme"),
        QStringLiteral("/SET_RAIDSATA"),
        QStringLiteral("SET_RAIDSATA"),
        QStringLiteral("{6A3C-11D2-TARGET}"),
        QStringLiteral("a target; rm -rf \"$(x)\" `y` & | \n"),
        QString(),
        QStringLiteral(""),
        QStringLiteral("/"),
    };
    return words;
}

// An argument list from the input. The first byte chooses how the rest is read:
//   0: UTF-8 text split at NUL bytes, 1: UTF-16 code units split at the unit 0,
//   2: Latin-1 split at NUL bytes, 3: each byte picks a known word or a short raw text.
inline QStringList argumentList(Input &in)
{
    QStringList args;
    const uint8_t mode = in.byte() % 4;
    if (mode == 3) {
        while (!in.atEnd()) {
            const uint8_t pick = in.byte();
            if (pick < 0xc0)
                args << knownWords().at(pick % knownWords().size());
            else
                args << in.text(Encoding::Utf8, 24);
        }
        return args;
    }
    const Encoding encoding = mode == 0   ? Encoding::Utf8
                              : mode == 1 ? Encoding::Utf16
                                          : Encoding::Latin1;
    const QString whole = in.rest(encoding);
    if (whole.isEmpty())
        return args;
    // Split by hand rather than with QString::split so that empty elements and a trailing
    // empty element stay, as an empty "" argument does on a real command line.
    int start = 0;
    for (int i = 0; i <= whole.size(); ++i) {
        if (i == whole.size() || whole.at(i).unicode() == 0) {
            args << whole.mid(start, i - start);
            start = i + 1;
        }
    }
    return args;
}

} // namespace fuzz
