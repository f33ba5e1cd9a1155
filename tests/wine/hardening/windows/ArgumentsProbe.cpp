// What the program's start-up makes of a command line: the application object is built the
// way main.cpp builds it (the shipping ToolkitLockdown, the toolkit's WinMain), then the probe
// writes "arguments.txt" beside itself, UTF-8, one "name: value" line per observation:
//
//   argument: <each element of QCoreApplication::arguments(), the backend's only source>
//   layout: left-to-right | right-to-left    ("-reverse")
//   controls style: <the Controls style>     ("-style")
//   plugin path: <each library path>         ("-platformpluginpath")
//   loads incwd.dll: yes | no                a library named alone, which the test puts in the
//                                            current folder it starts the probe in
//   environment: <NAME=value>                each QT_*, QML* and QSG* variable as the process
//                                            holds it, and its children inherit it
//   renderer: <the scene graph backend>      ("--device="), last: a toolkit that obeys an
//                                            argument naming no renderer it has may end here
//
// Built a second time without the lockdown (ARGUMENTS_PROBE_WITHOUT_LOCKDOWN), as the program
// started before it had one: the control that shows the toolkit acting on the same switches.
#include <QApplication>
#include <QFile>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTextStream>

#include <windows.h>

#include <cwchar>

#ifndef ARGUMENTS_PROBE_WITHOUT_LOCKDOWN
#include "ToolkitLockdown.h"
#endif

namespace {

void chooseSoftwareRenderer()
{
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
}

int report()
{
    QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/arguments.txt"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream out(&file);
    out.setCodec("UTF-8");
    for (const QString &argument : QCoreApplication::arguments())
        out << "argument: " << argument << '\n';
    out << "layout: "
        << (QGuiApplication::layoutDirection() == Qt::RightToLeft ? "right-to-left"
                                                                  : "left-to-right")
        << '\n';
    out << "controls style: " << QQuickStyle::name() << '\n';
    for (const QString &path : QCoreApplication::libraryPaths())
        out << "plugin path: " << path << '\n';
    out << "loads incwd.dll: " << (LoadLibraryW(L"incwd.dll") ? "yes" : "no") << '\n';
    if (wchar_t *block = GetEnvironmentStringsW()) {
        for (const wchar_t *entry = block; *entry; entry += std::wcslen(entry) + 1) {
            const QString text = QString::fromWCharArray(entry);
            for (const char *prefix : {"QT_", "QML", "QSG"}) {
                if (text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
                    out << "environment: " << text << '\n';
            }
        }
        FreeEnvironmentStringsW(block);
    }
    out.flush();
    // The first window settles the renderer, as the program's first window does.
    QQuickWindow window;
    out << "renderer: " << QQuickWindow::sceneGraphBackend() << '\n';
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
#ifdef ARGUMENTS_PROBE_WITHOUT_LOCKDOWN
    chooseSoftwareRenderer();
    QApplication app(argc, argv);
#else
    platform::ToolkitLockdown lockdown(argc, argv, chooseSoftwareRenderer);
    QApplication app(lockdown.argc(), lockdown.argv());
    lockdown.applicationCreated();
#endif
    return report();
}
