// The simulated machine's mapping of Windows program paths and registry keys into its root
// folder, over arbitrary paths (quotes, either separator, any drive-like prefix, lone
// surrogates) and arbitrary roots. The package program's path built from the application folder
// must map back to the folder beside it, for a host folder and for a Windows one.

#include "FuzzInput.h"
#include "Rules.h"
#include "SimMachine.h"

using fuzz::Encoding;
using fuzz::show;

namespace {

QString slashes(QString text)
{
    return text.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

void checkProgramPath(const QString &root, const QString &program)
{
    const QString mapped = sim::mapProgramPath(root, program);
    const auto detail = [&] {
        return show(root) + QStringLiteral(" ") + show(program) + QStringLiteral(" -> ") +
               show(mapped);
    };

    QString path = program;
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);

    const bool drivePath = path.size() >= 3 && isAsciiLetter(path[0]) &&
                           path[1] == QLatin1Char(':') &&
                           (path[2] == QLatin1Char('\\') || path[2] == QLatin1Char('/'));
    if (drivePath) {
        const QString prefix = root + QLatin1Char('/') + path[0].toUpper() + QLatin1Char('/');
        FUZZ_CHECK(mapped.startsWith(prefix), detail());
        FUZZ_CHECK(!mapped.mid(root.size()).contains(QLatin1Char('\\')), detail());
        FUZZ_CHECK(mapped == prefix + slashes(path.mid(3)), detail());
    } else if (path.startsWith(QLatin1Char('\\'))) {
        FUZZ_CHECK(!mapped.contains(QLatin1Char('\\')), detail());
        FUZZ_CHECK(mapped == slashes(path), detail());
    } else {
        FUZZ_CHECK(mapped == path, detail());
    }
}

// The package program is looked for in "Packages" beside the application's folder.
void checkPackagePath(const QString &root, const QString &rest)
{
    // A folder name cannot carry "\" through the path's "\"-separated form: leave those out.
    QString folder = rest;
    folder.remove(QLatin1Char('\\'));
    const QString tail = QStringLiteral("/../Packages/KQZ_Chipset_Drivers.exe");

    const QString hostFolder = QLatin1Char('/') + folder;
    const QString hostMapped = sim::mapProgramPath(root, rules::packageExePath(hostFolder));
    FUZZ_CHECK(hostMapped == hostFolder + tail,
               show(hostFolder) + QStringLiteral(" -> ") + show(hostMapped));

    const QString windowsFolder = QStringLiteral("d:/") + folder;
    const QString windowsMapped = sim::mapProgramPath(root, rules::packageExePath(windowsFolder));
    FUZZ_CHECK(windowsMapped == root + QStringLiteral("/D/") + folder + tail,
               show(windowsFolder) + QStringLiteral(" -> ") + show(windowsMapped));
}

void checkRegistryFile(const QString &root, const QString &key)
{
    const QString file = sim::registryFile(root, key);
    const auto detail = [&] {
        return show(root) + QStringLiteral(" ") + show(key) + QStringLiteral(" -> ") + show(file);
    };
    FUZZ_CHECK(file == root + QStringLiteral("/registry/") + slashes(key) + QStringLiteral(".ini"),
               detail());
    FUZZ_CHECK(!file.mid(root.size()).contains(QLatin1Char('\\')), detail());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const uint8_t choice = in.byte();
    const QString root = (choice & 1) ? in.text(Encoding::Utf8, 24) : QStringLiteral("/tmp/sim");
    const Encoding encoding = (choice & 6) == 0   ? Encoding::Utf8
                              : (choice & 6) == 2 ? Encoding::Utf16
                                                  : Encoding::Latin1;
    const QString text = in.rest(encoding);

    checkProgramPath(root, text);
    checkProgramPath(root, QLatin1Char('"') + text + QLatin1Char('"'));
    checkPackagePath(root, text);
    checkRegistryFile(root, text);
    return 0;
}
