#include "SimMachine.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace sim {

namespace {

// The default folder is shared by everyone who uses the temporary directory. Its programs are
// run and its registry is believed, so it is used only when it is this user's own folder that
// no one else can write: one another user made first, or a link to one, would let them choose
// what the program runs. Made here, it is made private.
bool usableAsOwnFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "%s cannot be made: %s\n", qPrintable(QDir::toNativeSeparators(path)),
                     std::strerror(errno));
        return false;
    }
    struct stat status;
    if (::lstat(native.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
        status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return true;
    std::fprintf(stderr,
                 "%s is not a folder of this user's own that only this user can write; "
                 "it is not used\n",
                 qPrintable(QDir::toNativeSeparators(path)));
    return false;
}

// The toolkit answers an empty path for a TMPDIR that does not exist, which would put the
// machine in the file system's root; the system's own temporary directory stands in, as it does
// for the C library.
QString temporaryDirectory()
{
    const QString configured = QDir::tempPath();
    return configured.isEmpty() ? QStringLiteral("/tmp") : configured;
}

} // namespace

QString root()
{
    static const QString folder = [] {
        const QByteArray configured = qgetenv("RAID_INSTALLER_SIM_ROOT");
        if (!configured.isEmpty())
            return QDir::cleanPath(QString::fromLocal8Bit(configured));
        const QString temporary = temporaryDirectory();
        const QString shared = temporary + QStringLiteral("/raid-installer-sim");
        // Next the user's own name, which every later start finds again: a folder made afresh
        // by each start would give each its own single-instance guard and an empty registry.
        const QString candidates[] = {shared,
                                      shared + QLatin1Char('-') + QString::number(::geteuid())};
        QString fallback;
        for (const QString &candidate : candidates) {
            if (usableAsOwnFolder(candidate)) {
                fallback = candidate;
                break;
            }
        }
        if (fallback.isEmpty()) {
            QByteArray fresh = QFile::encodeName(shared + QStringLiteral("-XXXXXX"));
            if (!::mkdtemp(fresh.data())) {
                // Without a root every path would fall to the file system's own root.
                std::fprintf(stderr, "no simulated Windows machine could be made in %s\n",
                             qPrintable(QDir::toNativeSeparators(temporary)));
                std::fflush(stderr);
                std::_Exit(1);
            }
            fallback = QFile::decodeName(fresh);
        }
        std::fprintf(stderr,
                     "RAID_INSTALLER_SIM_ROOT is not set; the simulated Windows machine is %s\n",
                     qPrintable(QDir::toNativeSeparators(fallback)));
        // The children inherit it: the package program and the Windows Installer must work on
        // the machine that this program reads, not on one they would deduce from their paths.
        qputenv("RAID_INSTALLER_SIM_ROOT", QFile::encodeName(fallback));
        return fallback;
    }();
    return folder;
}

QString registryFile(const QString &root, const QString &key)
{
    QString relative = key;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return root + QStringLiteral("/registry/") + relative + QStringLiteral(".ini");
}

namespace {

int digitValue(char ch, int base)
{
    int value = -1;
    if (ch >= '0' && ch <= '9')
        value = ch - '0';
    else if (ch >= 'a' && ch <= 'f')
        value = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F')
        value = ch - 'A' + 10;
    return value < base ? value : -1;
}

// The first characters of the text that the settings class makes of the INI value item that
// begins at 'from', read as it reads one: blanks skipped at the start and after a closing
// quote, quotes dropped, escapes (named, hexadecimal and octal, in 16 bits) resolved, an escaped
// line end or unknown character dropped, a UTF-8 byte-order mark dropped as its text decoder
// drops one; an unquoted comma, line end or semicolon ends the item.
QString itemStart(const QByteArray &data, int from, int count)
{
    static const char named[] = "a\ab\bf\fn\nr\rt\tv\v\"\"?\?''\\\\";
    QString text;
    bool inQuotes = false;
    int i = from;
    const auto skipBlanks = [&] {
        while (i < data.size() && (data.at(i) == ' ' || data.at(i) == '\t'))
            ++i;
    };
    skipBlanks();
    while (i < data.size() && text.size() < count) {
        const char ch = data.at(i);
        if (ch == '\\') {
            if (++i >= data.size())
                break;
            const char escaped = data.at(i++);
            const char *entry = named;
            while (*entry != '\0' && *entry != escaped)
                entry += 2;
            if (*entry != '\0') {
                text += QLatin1Char(entry[1]);
            } else if (escaped == 'x' || (escaped >= '0' && escaped <= '7')) {
                const int base = escaped == 'x' ? 16 : 8;
                bool hasDigit = escaped != 'x';
                char16_t value = hasDigit ? char16_t(escaped - '0') : 0;
                for (int digit; i < data.size() && (digit = digitValue(data.at(i), base)) >= 0;
                     ++i) {
                    value = char16_t(value * base + digit);
                    hasDigit = true;
                }
                if (hasDigit)
                    text += QChar(value);
            } else if ((escaped == '\n' || escaped == '\r') && i < data.size() &&
                       (data.at(i) == '\n' || data.at(i) == '\r') && data.at(i) != escaped) {
                ++i;
            }
        } else if (ch == '"') {
            ++i;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
        } else if (!inQuotes && (ch == ',' || ch == '\n' || ch == '\r' || ch == ';')) {
            break;
        } else if (data.mid(i, 3) == "\xef\xbb\xbf") {
            i += 3;
        } else {
            text += QLatin1Char(ch);
            ++i;
        }
    }
    return text;
}

// Whether the settings class would decode some value of the INI file as a data stream: an item
// that reads as "@Variant(..." or "@DateTime(...". Every unescaped "=" and "," is taken for
// where an item may begin, which finds every item and, at worst, a few that are not.
bool holdsDataStream(const QByteArray &data)
{
    for (int i = 0; i < data.size(); ++i) {
        const char ch = data.at(i);
        if (ch == '\\') {
            ++i;
        } else if (ch == '=' || ch == ',') {
            const QString text = itemStart(data, i + 1, 10);
            if (text.startsWith(QLatin1String("@Variant(")) ||
                text.startsWith(QLatin1String("@DateTime(")))
                return true;
        }
    }
    return false;
}

} // namespace

QVariant readRegistryFileValue(const QString &file, const QString &name)
{
    // The settings class decodes a value in its own variant form ("@Variant(...)") as a data
    // stream into an object of any type the program knows, and some of them end the program
    // on a stream that claims more items than memory holds. The package writes no such value,
    // and the whole file is decoded at its first read, so a file that holds one reads as empty.
    QFile raw(file);
    if (raw.open(QIODevice::ReadOnly) && holdsDataStream(raw.readAll()))
        return QVariant();
    raw.close();

    QSettings settings(file, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    // The INI file's keys are case-sensitive; the registry's value names are not.
    if (settings.contains(name))
        return settings.value(name);
    const QStringList names = settings.childKeys();
    for (const QString &candidate : names) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return settings.value(candidate);
    }
    return QVariant();
}

QString mapProgramPath(const QString &root, const QString &program)
{
    QString path = program;
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);

    const bool drivePath = path.size() >= 3 && path.at(0).isLetter() &&
                           path.at(0).unicode() < 128 && path.at(1) == QLatin1Char(':') &&
                           (path.at(2) == QLatin1Char('\\') || path.at(2) == QLatin1Char('/'));
    if (drivePath) {
        QString rest = path.mid(3);
        rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return root + QLatin1Char('/') + path.at(0).toUpper() + QLatin1Char('/') + rest;
    }
    if (path.startsWith(QLatin1Char('\\'))) {
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return path;
    }
    return path;
}

QString firstLine(const QString &root, const QString &relativePath)
{
    QFile file(root + QLatin1Char('/') + relativePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    QString line = stream.readLine();
    return line.isNull() ? QStringLiteral("") : line;
}

} // namespace sim
