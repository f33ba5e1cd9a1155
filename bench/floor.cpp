// The floor: the cheapest program that does what the front end's window must do anyway. It
// starts the same application object, imports exactly the same interface modules and opens
// an empty frameless window of the same size; with "--wheel" it shows the same busy wheel alone.
// With "--program-renderer" it draws with the renderer the front end chooses, by the front end's
// own call: the window the front end's figures are read against. Without it, the renderer the
// toolkit picks by itself, for comparison. "--basics" also shows a picture, a strip and a line
// of text, what a window that decodes a picture and draws a text costs.
#include "InterfaceRenderer.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QUrl>

#include <algorithm>
#include <cstring>

int main(int argc, char **argv)
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    // Before the application object, as the front end makes the same call.
    if (std::any_of(argv, argv + argc,
                    [](const char *arg) { return std::strcmp(arg, "--program-renderer") == 0; }))
        chooseInterfaceRenderer();
    QApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("floorShowsWheel"),
                                             app.arguments().contains(QStringLiteral("--wheel")));
    engine.rootContext()->setContextProperty(QStringLiteral("floorShowsBasics"),
                                             app.arguments().contains(QStringLiteral("--basics")));
    engine.load(QUrl(QStringLiteral("qrc:/bench/floor.qml")));
    return engine.rootObjects().isEmpty() ? 1 : app.exec();
}
