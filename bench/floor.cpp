// The floor: the cheapest program that does what the front end's window must do anyway. It
// starts the same application object, imports exactly the same interface modules and opens
// an empty frameless window of the same size; with "--wheel" it shows the same busy wheel
// alone. The front end's figures are read against this one. With "--glows" it shows nothing but
// the title bar's three glows, which tells apart what those effects cost by themselves.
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
    engine.rootContext()->setContextProperty(QStringLiteral("floorShowsGlows"),
                                             app.arguments().contains(QStringLiteral("--glows")));
    engine.load(QUrl(QStringLiteral("qrc:/bench/floor.qml")));
    return engine.rootObjects().isEmpty() ? 1 : app.exec();
}
