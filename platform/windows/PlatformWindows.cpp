// The platform layer on Windows: the toolkit's side of it. Every Win32 call lives in
// Win32Core.cpp, which is built and tested on its own; this file only converts texts and
// reads the registry through the toolkit's settings class.
#include "Platform.h"
#include "Win32Core.h"

#include <QSettings>
#include <QSysInfo>

#include <memory>
#include <string>

namespace platform {

MutexResult acquireSingleInstanceMutex(const QString &name)
{
    const std::wstring wideName = name.toStdWString();
    switch (win32core::createNamedMutex(wideName.c_str())) {
    case win32core::MutexOutcome::Created:
        return MutexResult::Created;
    case win32core::MutexOutcome::AlreadyExists:
        return MutexResult::AlreadyExists;
    case win32core::MutexOutcome::Failed:
        break;
    }
    return MutexResult::Failed;
}

bool enableShutdownPrivilege()
{
    return win32core::enableTokenPrivilege(win32core::kShutdownPrivilege);
}

bool requestRestart(unsigned int flags, unsigned int reason)
{
    return win32core::exitWindows(flags, reason);
}

namespace {

std::unique_ptr<QSettings> openRegistryKey(const QString &key)
{
    // The settings class opens a registry key for writing where it can and creates it when it
    // is missing, so an elevated front end would leave an empty package key behind on a
    // machine without the package. Only an existing key is handed to it; for a missing one a
    // settings object that names no hive reads empty and writes nowhere.
    const std::wstring wideKey = key.toStdWString();
    if (!win32core::registryKeyExists(wideKey.c_str()))
        return std::make_unique<QSettings>(QString(), QSettings::NativeFormat);
    return std::make_unique<QSettings>(key, QSettings::NativeFormat);
}

} // namespace

// The key is opened in the process's default registry view. The product is a 32-bit
// program: on 64-bit Windows that view maps "SOFTWARE" to "SOFTWARE\WOW6432Node", and a path
// that already names "WOW6432Node" (the key chosen for an x86_64 machine, which QSysInfo
// reports for the machine, not for the process) is not redirected a second time, so the
// literal path and the redirected view meet in the same key, the one the 32-bit package
// writes. A 64-bit build reads the literal path in the 64-bit view: the same key again.
//
// The settings class decodes a value in its own data-stream form ("@Variant(...)") into an
// object of any type the program knows, and some of them end the program on a stream that
// claims more items than memory holds; and it copies a number's 4 or 8 bytes whatever the size
// of the value's data, reading past a shorter one. The package writes no such value: it reads
// as missing, without being decoded.
QVariant readRegistryValue(const QString &key, const QString &name)
{
    const std::wstring wideKey = key.toStdWString();
    const std::wstring wideName = name.toStdWString();
    if (win32core::registryValueReadsAsMissing(wideKey.c_str(), wideName.c_str()))
        return QVariant();
    return openRegistryKey(key)->value(name);
}

QString productVersion()
{
    return QSysInfo::productVersion();
}

QString cpuArchitecture()
{
    return QSysInfo::currentCpuArchitecture();
}

QString programPathToStart(const QString &program)
{
    return program;
}

void initialise() {}

Qt::HighDpiScaleFactorRoundingPolicy scaleFactorRounding()
{
    // At 150 % the window is drawn at 150 %, as every other window of the desktop, not rounded
    // up to 200 %.
    return Qt::HighDpiScaleFactorRoundingPolicy::PassThrough;
}

} // namespace platform
