// The toolkit lockdown on Windows: the toolkit's side of it. The Win32 calls live in
// Win32Lockdown.cpp; what each step closes, and where the toolkit reads it, is in the README's
// security section.
#include "ToolkitLockdown.h"
#include "Win32Lockdown.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QQmlEngine>
#include <QQuickTextureFactory>
#include <QQuickWindow>
#include <QStringList>
#include <QtGlobal>

namespace platform {

namespace {

// The toolkit's variables that name a folder, a file or a plugin from which it takes code, or
// that make it load a library: each is read by the toolkit itself, so the only way to keep a
// value out is to remove it from the process before the toolkit looks. Children started later
// inherit the environment without them; they run elevated too.
const char *const kCodeVariables[] = {
    "QT_PLUGIN_PATH",              // folders searched for every kind of plugin
    "QT_QPA_PLATFORM_PLUGIN_PATH", // where the platform plugin is loaded from first
    "QT_QPA_PLATFORM",             // which platform plugin, with its options
    "QT_QPA_PLATFORMTHEME",        // a platform theme plugin
    "QT_QPA_GENERIC_PLUGINS",      // generic plugins, loaded at start
    "QT_IM_MODULE",                // an input method plugin instead of the native one
    "QT_STYLE_OVERRIDE",           // a widget style plugin
    "QT_LOAD_TESTABILITY",         // loads "qttestability" by the library search order
    "QT_OPENGL_DLL",               // any library, loaded in place of opengl32.dll
    "QT_QUICK_BACKEND",            // a scene graph plugin, or OpenGL instead of the software
    "QMLSCENE_DEVICE",             //   renderer that the program chose
    "QML2_IMPORT_PATH",            // QML modules (documents and plugins) and Controls styles
    "QT_QUICK_CONTROLS_STYLE",     // a Controls style: documents and plugins, also by path
    "QT_QUICK_CONTROLS_STYLE_PATH",
    "QT_QUICK_CONTROLS_FALLBACK_STYLE",
    "QT_QUICK_CONTROLS_CONF", // a settings file that names the style
    "QML_DISK_CACHE_PATH",    // where compiled documents are read from
    "QML_FORCE_DISK_CACHE",   // turns the disk cache back on
    "QT_HARFBUZZ",            // "old": a shaper that loads its Thai support by a bare name
};

void ignoreMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

// The scene graph picks its renderer once, at its first use: the program's request, unless an
// argument "--device=NAME" names another (qsgcontextplugin.cpp reads the application's
// arguments, which keep every switch now). Used while no application object exists, it sees
// no arguments, and the request it settles on is final.
void settleRenderer()
{
    // Without a request the toolkit would ask the platform plugin, which is not loaded yet.
    if (QQuickWindow::sceneGraphBackend().isEmpty())
        return;
    // It warns that it found no application object to read arguments from: that is the point.
    const QtMessageHandler previous = qInstallMessageHandler(ignoreMessage);
    delete QQuickTextureFactory::textureFactoryForImage(
        QImage(1, 1, QImage::Format_ARGB32_Premultiplied));
    qInstallMessageHandler(previous);
}

} // namespace

struct ToolkitLockdown::Private
{
    Private(int argc, char **argv) : arguments(argc, argv) {}

    win32lockdown::ToolkitArguments arguments;
    QString folder;
};

ToolkitLockdown::ToolkitLockdown(int &argc, char **argv, void (*chooseRenderer)())
{
    win32lockdown::restrictLibrarySearch();

    for (const char *name : kCodeVariables)
        qunsetenv(name);
    // Documents that are not compiled into a binary (the Controls' own) are cached compiled in
    // the user's profile, which the user's unelevated programs write; the cache is read back
    // before the document itself.
    qputenv("QML_DISABLE_DISK_CACHE", "1");

    d.reset(new Private(argc, argv));
    d->folder = QDir::fromNativeSeparators(QString::fromStdWString(win32lockdown::programFolder()));
    // Set before the application object exists, so that the platform plugin already comes from
    // here; the toolkit adds the program's folder itself. The resource qt.conf makes the folder
    // the toolkit's prefix, so that no import library next to it can move it to its parent.
    // Should the folder not be found, none is added here: the toolkit then keeps only the
    // folders it derives from the program's own path when the application object is built,
    // and drops the list it made before, which was relative to the current folder.
    QCoreApplication::setLibraryPaths(
        d->folder.isEmpty() ? QStringList() : QStringList{d->folder + QStringLiteral("/plugins")});

    chooseRenderer();
    settleRenderer();
}

ToolkitLockdown::~ToolkitLockdown() = default;

int &ToolkitLockdown::argc()
{
    return d->arguments.argc();
}

char **ToolkitLockdown::argv()
{
    return d->arguments.argv();
}

void ToolkitLockdown::applicationCreated()
{
    d->arguments.restore();
}

void ToolkitLockdown::confine(QQmlEngine &engine) const
{
    // Without the program's folder itself, the current folder's relatives or the variables:
    // the modules that the documents import are deployed under "qml", and the resource path is
    // where modules compiled into the toolkit's own libraries live.
    QStringList paths{QStringLiteral("qrc:/qt-project.org/imports")};
    if (!d->folder.isEmpty())
        paths << d->folder + QStringLiteral("/qml");
    engine.setImportPathList(paths);
}

} // namespace platform
