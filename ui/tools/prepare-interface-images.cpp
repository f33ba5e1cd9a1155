// Works out at build time the pictures that the interface would otherwise make on the way to its
// first frame, with the very code and toolkit that would make them at run time, so that what the
// window shows is the same pixel for pixel:
//
//   - the background pictures at each width the window can have, decoded and scaled as an Image
//     item with "sourceSize.width" set to that width decodes them, kept as the pixels the toolkit
//     draws from (PictureImageProvider.h), so that nothing is decoded at run time;
//   - the title bar's glows at pixel ratios 1 and 2, answered by the glow provider itself and
//     kept where the provider looks first (storedGlowPath()).
//
//   prepare-interface-images OUTPUT_DIR [--in-place] PICTURE...
//
// "--in-place" before a picture keeps it uncompressed in the executable, so that it is drawn
// where it lies: for the picture of the first frame; the others are compressed and unpacked
// when they are first asked for. Writes the files under OUTPUT_DIR and, last, the two resource
// lists OUTPUT_DIR/interface-pictures-in-place.qrc (uncompressed) and interface-images.qrc.
#include "GlowImageProvider.h"
#include "PictureImageProvider.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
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

struct Entry
{
    QString file;
    bool compressed;
};

bool writePictures(const QDir &out, const QString &picture, bool inPlace, QList<Entry> *files)
{
    const QString name = QFileInfo(picture).fileName();
    for (int width : kWindowWidths) {
        const QImage image = picture::decodeAtWidth(picture, width);
        if (image.isNull())
            return fail(QStringLiteral("cannot read %1").arg(picture));
        const QString file = picture::keptPath(name, width).mid(2); // without ":/"
        QSaveFile kept(out.filePath(file));
        if (!kept.open(QIODevice::WriteOnly) || !picture::writeKept(image, &kept) || !kept.commit())
            return fail(QStringLiteral("cannot write %1").arg(out.filePath(file)));
        files->append({file, !inPlace});
    }
    return true;
}

bool writeGlows(const QDir &out, QList<Entry> *files)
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
            files->append({name, true});
        }
    }
    return true;
}

bool writeResourceList(const QString &path, const QList<Entry> &files, bool compressed)
{
    QSaveFile qrc(path);
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot write %1").arg(path));
    QTextStream stream(&qrc);
    stream << "<RCC>\n  <qresource prefix=\"/\">\n";
    for (const Entry &entry : files) {
        if (entry.compressed != compressed)
            continue;
        stream << "    <file" << (compressed ? "" : " compression-algorithm=\"none\"") << ">"
               << entry.file << "</file>\n";
    }
    stream << "  </qresource>\n</RCC>\n";
    stream.flush();
    return qrc.commit() || fail(QStringLiteral("cannot write %1").arg(path));
}

} // namespace

int main(int argc, char **argv)
{
    // Pictures only: no window system (and the glows' icons are read from the resource tree, as
    // the provider reads them).
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: prepare-interface-images OUTPUT_DIR [--in-place] PICTURE...\n");
        return 2;
    }
    const QDir out(args.first());
    if (!out.mkpath(QStringLiteral("img/kept")) || !out.mkpath(QStringLiteral("glow")))
        return fail(QStringLiteral("cannot make %1").arg(out.path())), 1;

    QList<Entry> files;
    bool inPlace = false;
    for (const QString &arg : args.mid(1)) {
        if (arg == QLatin1String("--in-place")) {
            inPlace = true;
            continue;
        }
        if (!writePictures(out, arg, inPlace, &files))
            return 1;
        inPlace = false;
    }
    // The pictures drawn in place in a resource tree of their own: uncompressed files whose
    // lengths are whole pixels, so that each one's pixels stay aligned for drawing.
    if (!writeGlows(out, &files)
        || !writeResourceList(out.filePath(QStringLiteral("interface-pictures-in-place.qrc")),
                              files, false)
        || !writeResourceList(out.filePath(QStringLiteral("interface-images.qrc")), files, true))
        return 1;
    return 0;
}
