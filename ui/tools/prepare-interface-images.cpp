// Works out at build time the pictures that the interface would otherwise make on the way to its
// first frame, with the very code and toolkit that would make them at run time, so that what the
// window shows is the same pixel for pixel:
//
//   - the background pictures at each width the window can have, decoded and scaled as an Image
//     item with "sourceSize.width" set to that width decodes them, kept as PPM: the toolkit reads
//     that format itself, without a plugin, several times faster than it decodes a JPEG or PNG;
//   - the title bar's glows at pixel ratios 1 and 2, answered by the glow provider itself and
//     kept where the provider looks first (storedGlowPath()).
//
//   prepare-interface-images OUTPUT_DIR PICTURE...
//
// Writes the files under OUTPUT_DIR and, last, OUTPUT_DIR/interface-images.qrc listing them.
#include "GlowImageProvider.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>
#include <QUrl>

#include <cstdio>

namespace {

// The window's widths (main.qml: appWidth); BackgroundImages.qml asks for these.
constexpr int kWindowWidths[] = {650, 800, 950};

// The title bar's icon buttons (Header.qml): icon, glow radius; each box is 48 x 20, unturned,
// 40 samples.
struct TitleBarGlow
{
    const char *icon;
    int radius;
};
constexpr TitleBarGlow kTitleBarGlows[] = {{"logo.png", 40}, {"minimize.png", 12}, {"close.png", 18}};
constexpr int kPixelRatios[] = {1, 2};

bool fail(const QString &what)
{
    std::fprintf(stderr, "prepare-interface-images: %s\n", qUtf8Printable(what));
    return false;
}

// As the Image item asks the toolkit's reader: a width alone scales the picture down to it,
// keeping its shape (rounded to whole pixels), and never up.
QImage decodeAtWidth(const QString &path, int width)
{
    QImageReader reader(path);
    const QSize original = reader.size();
    if (original.isValid() && width < original.width()) {
        const double ratio = double(width) / original.width();
        reader.setScaledSize(
            QSize(qRound(original.width() * ratio), qRound(original.height() * ratio)));
    }
    return reader.read();
}

bool writePictures(const QDir &out, const QString &picture, QStringList *files)
{
    const QString base = QFileInfo(picture).completeBaseName();
    for (int width : kWindowWidths) {
        const QImage image = decodeAtWidth(picture, width);
        if (image.isNull())
            return fail(QStringLiteral("cannot read %1").arg(picture));
        const QString name = QStringLiteral("img/sized/%1-%2.ppm").arg(base).arg(width);
        if (!image.save(out.filePath(name), "PPM"))
            return fail(QStringLiteral("cannot write %1").arg(out.filePath(name)));
        files->append(name);
    }
    return true;
}

bool writeGlows(const QDir &out, QStringList *files)
{
    GlowImageProvider provider;
    for (const TitleBarGlow &glow : kTitleBarGlows) {
        for (int ratio : kPixelRatios) {
            // Written as SmallIconButton.qml writes it.
            const QString id =
                QStringLiteral("icon?source=%1&width=48&height=20&rotation=0&radius=%2"
                               "&samples=40&dpr=%3")
                    .arg(QString::fromLatin1(QUrl::toPercentEncoding(
                             QStringLiteral("qrc:/img/") + QLatin1String(glow.icon))),
                         QString::number(glow.radius), QString::number(ratio));
            const QString stored = storedGlowPath(id);
            QSize size;
            const QImage image = provider.requestImage(id, &size, QSize());
            if (stored.isEmpty() || image.isNull())
                return fail(QStringLiteral("cannot make the glow %1").arg(id));
            const QString name = stored.mid(2); // without ":/"
            if (!image.save(out.filePath(name), "PNG"))
                return fail(QStringLiteral("cannot write %1").arg(out.filePath(name)));
            files->append(name);
        }
    }
    return true;
}

bool writeResourceList(const QDir &out, const QStringList &files)
{
    QSaveFile qrc(out.filePath(QStringLiteral("interface-images.qrc")));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot write %1").arg(qrc.fileName()));
    QTextStream stream(&qrc);
    stream << "<RCC>\n  <qresource prefix=\"/\">\n";
    for (const QString &file : files)
        stream << "    <file>" << file << "</file>\n";
    stream << "  </qresource>\n</RCC>\n";
    stream.flush();
    return qrc.commit() || fail(QStringLiteral("cannot write %1").arg(qrc.fileName()));
}

} // namespace

int main(int argc, char **argv)
{
    // The glows' icons are read from the resource tree, as the provider reads them; no window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: prepare-interface-images OUTPUT_DIR PICTURE...\n");
        return 2;
    }
    const QDir out(args.first());
    if (!out.mkpath(QStringLiteral("img/sized")) || !out.mkpath(QStringLiteral("glow")))
        return fail(QStringLiteral("cannot make %1").arg(out.path())), 1;

    QStringList files;
    for (const QString &picture : args.mid(1)) {
        if (!writePictures(out, picture, &files))
            return 1;
    }
    if (!writeGlows(out, &files) || !writeResourceList(out, files))
        return 1;
    return 0;
}
