// Registry value to text over arbitrary values. Two ways in, chosen by the first byte:
//   - a first byte of 0, 1 or 2 modulo 4: a value built from the rest of the bytes: strings (also
//   with lone surrogates),
//     string lists, lists of mixed values nested to some depth, numbers of every width, byte
//     arrays that are not UTF-8, and values of types the registry never holds;
//   - a first byte of 3 modulo 4 (the character "3", for instance): the rest is the text of a
//     simulated package key file, read the way the simulated machine reads it, so that whatever
//     a key file holds (quoting, escapes, "@Variant(...)" blobs, broken UTF-8) is turned to text,
//     and no value in the toolkit's data-stream form is decoded.

#include "FuzzInput.h"
#include "Rules.h"
#include "SimMachine.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSize>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>

using fuzz::Encoding;
using fuzz::show;

namespace {

constexpr int kMaxDepth = 24;

QVariant buildValue(fuzz::Input &in, int depth)
{
    const uint8_t tag = in.byte() % 16;
    switch (tag) {
    case 0:
        return QVariant();
    case 1:
        return QVariant(QString());
    case 2:
        return in.text(Encoding::Utf8, 40);
    case 3:
        return in.text(Encoding::Utf16, 40);
    case 4: {
        QStringList list;
        for (int count = in.byte() % 6; count > 0; --count)
            list << in.text(Encoding::Utf8, 16);
        return list;
    }
    case 5: {
        QVariantList list;
        if (depth < kMaxDepth) {
            for (int count = in.byte() % 5; count > 0 && !in.atEnd(); --count)
                list << buildValue(in, depth + 1);
        }
        return list;
    }
    case 6:
        return qint32(in.u32());
    case 7:
        return quint32(in.u32());
    case 8:
        return qint64(in.u64());
    case 9:
        return quint64(in.u64());
    case 10: {
        const quint64 bits = in.u64();
        double number;
        std::memcpy(&number, &bits, sizeof number);
        return number;
    }
    case 11:
        return in.flag();
    case 12: {
        const QString raw = in.text(Encoding::Latin1, 40);
        return raw.isEmpty() && in.flag() ? QByteArray() : raw.toLatin1();
    }
    case 13:
        return QChar(char16_t(in.u32()));
    case 14: {
        QVariantMap map;
        if (depth < kMaxDepth)
            map.insert(in.text(Encoding::Utf8, 8), buildValue(in, depth + 1));
        return map;
    }
    default:
        return in.flag() ? QVariant(QUrl(in.text(Encoding::Utf8, 40)))
                         : QVariant(QSize(int(in.u32()), int(in.u32())));
    }
}

// What the text must be, for the kinds of value whose text is settled: a missing value reads as
// empty, a text as itself, a list as its items' texts joined with "," up to the first empty one,
// a number as its unsigned decimal text. For other kinds anything but a crash will do; hasAnswer
// says which case it is.
QString expectedText(const QVariant &value, bool *hasAnswer)
{
    *hasAnswer = true;
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.userType()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QStringList: {
        // A multi-string ends at its first empty string.
        QStringList parts;
        for (const QString &item : value.toStringList()) {
            if (item.isEmpty())
                break;
            parts << item;
        }
        return parts.join(QLatin1Char(','));
    }
    case QMetaType::QVariantList: {
        QStringList parts;
        for (const QVariant &item : value.toList()) {
            bool itemAnswer = false;
            const QString part = expectedText(item, &itemAnswer);
            if (!itemAnswer)
                *hasAnswer = false;
            if (part.isEmpty())
                break;
            parts << part;
        }
        return parts.join(QLatin1Char(','));
    }
    // Registry numbers are unsigned, whatever signed type the toolkit hands them over in.
    case QMetaType::Int:
        return QString::number(quint32(value.toInt()));
    case QMetaType::LongLong:
        return QString::number(quint64(value.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toULongLong());
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        *hasAnswer = false;
        return QString();
    }
}

void checkValue(const QVariant &value)
{
    const QString text = rules::registryValueToText(value);
    bool hasAnswer = false;
    const QString expected = expectedText(value, &hasAnswer);
    if (hasAnswer)
        FUZZ_CHECK(text == expected, show(text) + QStringLiteral(" expected ") + show(expected));

    // The texts feed the feature, package and route tests; those must hold up on any of them.
    const bool driverFound = rules::hasFeature(text, QStringLiteral("KQZ_RAID"));
    FUZZ_CHECK(!text.contains(QLatin1String("KQZ_RAID")) || driverFound, show(text));
    FUZZ_CHECK(rules::hasFeature(text, QString()), show(text));
    FUZZ_CHECK(!text.contains(QLatin1String("C:\\KQZ")) || rules::isMsiRoute(text), show(text));
}

// A type whose data stream must never be decoded from a key file: a value in the toolkit's
// data-stream form naming it ("@Variant(\0\0\0\x7f\0\0\0\x06Probe\0)") would be read into
// it. The file is read the way the simulated machine reads it, and that must decode no stream.
struct Probe
{
};

QDataStream &operator<<(QDataStream &stream, const Probe &)
{
    return stream;
}

QDataStream &operator>>(QDataStream &stream, Probe &)
{
    fuzz::fail("a key file's value was decoded as a data stream");
}

QString keyFileFolder()
{
    // Memory-backed where there is such a folder: each input is written and read once. Removed
    // with what is in it when the fuzzer ends.
    static const QTemporaryDir folder((QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                           ? QStringLiteral("/dev/shm")
                                           : QDir::tempPath()) +
                                      QStringLiteral("/raid-fuzz-registry-XXXXXX"));
    if (!folder.isValid())
        fuzz::fail("cannot make a folder for the key files", folder.errorString());
    return folder.path();
}

void checkKeyFile(const QByteArray &content)
{
    // A fresh name each time: the settings class caches files by name and would otherwise
    // answer from an earlier input written within the same millisecond with the same size.
    static quint64 serial = 0;
    const QString path = keyFileFolder() + QStringLiteral("/%1.ini").arg(++serial);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            fuzz::fail("cannot write the key file", path);
    }
    // More names to ask for, taken from the lines as they stand: the settings class would
    // decode the file to list its keys.
    QStringList names{QStringLiteral("DeployedFeatures"), QStringLiteral("InstallationPath"),
                      QStringLiteral("iamlaunchedfrom")};
    for (const QByteArray &line : content.split('\n')) {
        const int equals = line.indexOf('=');
        if (equals > 0)
            names << QString::fromUtf8(line.left(equals)).trimmed();
    }
    for (const QString &name : names)
        checkValue(sim::readRegistryFileValue(path, name));
    QFile::remove(path);
}

} // namespace

Q_DECLARE_METATYPE(Probe)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool probeRegistered = [] {
        qRegisterMetaTypeStreamOperators<Probe>("Probe");
        return true;
    }();
    Q_UNUSED(probeRegistered)
    fuzz::Input in(data, size);
    if (in.byte() % 4 == 3) {
        checkKeyFile(QByteArray(reinterpret_cast<const char *>(data) + 1, int(size) - 1));
        return 0;
    }
    checkValue(buildValue(in, 0));
    return 0;
}
