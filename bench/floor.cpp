// The floor: the cheapest program that does what the front end's window must do anyway. It
// starts the same application object, imports exactly the same interface modules and opens
// an empty frameless window of the same size; with "--wheel" it shows the same busy wheel
// alone. The front end's figures are read against this one. With "--basics" it also shows a
// picture, a strip and a line of text: what any screen of the front end draws at least, which
// tells apart what the renderer costs by itself; it takes no part in the ratios.
#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QUrl>

int main(int argc, char **argv)
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("floorShowsWheel"),
                                             app.arguments().contains(QStringLiteral("--wheel")));
    engine.rootContext()->setContextProperty(QStringLiteral("floorShowsBasics"),
                                             app.arguments().contains(QStringLiteral("--basics")));
    engine.load(QUrl(QStringLiteral("qrc:/bench/floor.qml")));
    return engine.rootObjects().isEmpty() ? 1 : app.exec();
}
