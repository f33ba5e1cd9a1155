#pragma once

// The simulated Windows machine: a folder that stands in for the registry, drive C:, the
// process token, the restart call and the desktop's URL handlers. Its layout is a fixed
// contract shared with the stand-in programs of tools/sim-machine and with the tests:
//
//   registry/<key with "\" as "/">.ini   a registry key (QSettings IniFormat, UTF-8)
//   <drive letter>/...                   drive X: of a Windows path
//   mutex/<name>.lock, mutex/<name>.gate a named mutex
//   policy/no-shutdown-privilege         when present, the token lacks the shutdown privilege
//   restart.log                          one line per accepted restart request
//   system/productVersion, system/cpuArchitecture   first line overrides QSysInfo
//   opened-urls.log                      one line per address handed to the desktop
//   calls.log                            one JSON object per stand-in call (written by them)
//   extract-finished                     created by the extract-only stand-in when its work is
//                                        done, so tests can see it outlived the front end

#include <QString>
#include <QVariant>

namespace sim {

// The root folder: RAID_INSTALLER_SIM_ROOT, or a default that is announced on standard error.
QString root();

// The INI file that stands for a registry key under the given root.
QString registryFile(const QString &root, const QString &key);

// One value of the INI file that stands for a registry key, matched by name in any letter case
// as the registry matches value names. A missing file or value, and every value of a file that
// holds one in the toolkit's data-stream form ("@Variant(...)", "@DateTime(...)"), read as an
// invalid QVariant.
QVariant readRegistryFileValue(const QString &file, const QString &name);

// A Windows program path as a host path under the given root; see the contract above.
QString mapProgramPath(const QString &root, const QString &program);

// The first line of a file under the root, or a null string when it cannot be read.
QString firstLine(const QString &root, const QString &relativePath);

} // namespace sim
