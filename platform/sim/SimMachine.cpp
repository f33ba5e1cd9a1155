#include "SimMachine.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <new>

namespace sim {

QString root()
{
    static const QString folder = [] {
        const QByteArray configured = qgetenv("RAID_INSTALLER_SIM_ROOT");
        if (!configured.isEmpty())
            return QDir::cleanPath(QString::fromLocal8Bit(configured));
        const QString fallback = QDir::tempPath() + QStringLiteral("/raid-installer-sim");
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

QVariant readRegistryFileValue(const QString &file, const QString &name)
{
    QSettings settings(file, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    // The settings class decodes a value in its own variant form ("@Variant(...)") as a data
    // stream, and a stream that claims a list of billions of items makes it throw
    // std::bad_alloc. The whole section is decoded at the first read, so such a file reads as
    // empty: no text the package writes looks like that, and the program must not end over it.
    try {
        // The INI file's keys are case-sensitive; the registry's value names are not.
        if (settings.contains(name))
            return settings.value(name);
        const QStringList names = settings.childKeys();
        for (const QString &candidate : names) {
            if (candidate.compare(name, Qt::CaseInsensitive) == 0)
                return settings.value(candidate);
        }
    } catch (const std::bad_alloc &) {
    }
    return QVariant();
}

QString mapProgramPath(const QString &root, const QString &program)
{
    QString path = program;
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);

    const bool drivePath = path.size() >= 3 && path.at(0).isLetter() && path.at(0).unicode() < 128
                           && path.at(1) == QLatin1Char(':')
                           && (path.at(2) == QLatin1Char('\\') || path.at(2) == QLatin1Char('/'));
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
