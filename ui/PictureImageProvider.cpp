/*
 * Serves background pictures to the QML engine by name and width. A request is split into a
 * picture name and a width, looked up first as ready-made pixels in the resources, and decoded
 * from the picture itself only when that lookup gives a null image. The kept form is written by
 * writeKept() and read back by fromKept(), which must agree on the header and on rows without
 * padding.
 */
#include "PictureImageProvider.h"

#include <QByteArray>
#include <QImageReader>
#include <QIODevice>
#include <QResource>
#include <QUrlQuery>
#include <QtEndian>
#include <QtGlobal>

#include <cstring>

namespace {

constexpr char kMagic[4] = {'R', 'G', 'B', '4'};
constexpr int kHeaderBytes = 16;
// Far above any window; keeps a wrong binding from asking for gigabytes.
constexpr int kMaxWidth = 8192;

// The numbers are stored little-endian, so both the writer and the reader convert them.
struct Header
{
    char magic[4];
    quint32 width;
    quint32 height;
    quint32 bytesPerLine;
};
static_assert(sizeof(Header) == kHeaderBytes, "the header is written as it lies in memory");

} // namespace

namespace picture {

QImage fromKept(const uchar *data, qint64 size, bool inPlace)
{
    Header header;
    if (size < kHeaderBytes)
        return QImage();
    // Copied out because the bytes may not be aligned for reading a quint32 directly.
    std::memcpy(&header, data, kHeaderBytes);
    const quint32 width = qFromLittleEndian(header.width);
    const quint32 height = qFromLittleEndian(header.height);
    const quint32 bytesPerLine = qFromLittleEndian(header.bytesPerLine);
    // The rows must be packed and the length exact: 800 x 500 needs 3200 bytes per line and 16 +
    // 1600000 bytes in all. The limits on width and height come first, so the products stay small.
    if (std::memcmp(header.magic, kMagic, 4) != 0 || width == 0 || width > kMaxWidth
        || height == 0 || height > kMaxWidth || bytesPerLine != width * 4
        || size - kHeaderBytes != qint64(bytesPerLine) * height)
        return QImage();
    const uchar *pixels = data + kHeaderBytes;
    // Drawn in place only where the 32-bit pixels are aligned for it.
    if (!inPlace || reinterpret_cast<quintptr>(pixels) % alignof(quint32) != 0) {
        // A deep copy, so the caller may free its bytes on return.
        QImage image(int(width), int(height), QImage::Format_RGB32);
        if (image.isNull())
            return QImage();
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(image.scanLine(y), pixels + qint64(y) * bytesPerLine, bytesPerLine);
        return image;
    }
    return QImage(pixels, int(width), int(height), int(bytesPerLine), QImage::Format_RGB32);
}

QImage decodeAtWidth(const QString &path, int width)
{
    QImageReader reader(path);
    const QSize original = reader.size();
    // A picture 1900 x 1200 asked for at 800 becomes 800 x 505 (505.26 rounded). When the reader
    // cannot tell the size beforehand, the picture is read unscaled.
    if (original.isValid() && width < original.width()) {
        const double ratio = double(width) / original.width();
        reader.setScaledSize(
            QSize(qRound(original.width() * ratio), qRound(original.height() * ratio)));
    }
    return reader.read();
}

QString keptPath(const QString &name, int width)
{
    return QStringLiteral(":/img/kept/%1-%2.rgb32").arg(name).arg(width);
}

bool writeKept(const QImage &image, QIODevice *device)
{
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    if (pixels.isNull())
        return false;
    Header header;
    std::memcpy(header.magic, kMagic, 4);
    header.width = qToLittleEndian(quint32(pixels.width()));
    header.height = qToLittleEndian(quint32(pixels.height()));
    // Computed from the width rather than taken from the image, since fromKept() refuses any other
    // row length.
    header.bytesPerLine = qToLittleEndian(quint32(pixels.width() * 4));
    // A short write ends the work with part of the data already on the device, which the caller
    // has to discard.
    if (device->write(reinterpret_cast<const char *>(&header), kHeaderBytes) != kHeaderBytes)
        return false;
    for (int y = 0; y < pixels.height(); ++y) {
        const qint64 bytes = qint64(pixels.width()) * 4;
        if (device->write(reinterpret_cast<const char *>(pixels.constScanLine(y)), bytes) != bytes)
            return false;
    }
    return true;
}

QImage readKept(const QString &path)
{
    const QResource resource(path);
    if (!resource.isValid())
        return QImage();
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return fromKept(resource.data(), resource.size(), true);
    // The unpacked bytes live only until this function returns, so the image must not point into
    // them.
    const QByteArray bytes = resource.uncompressedData();
    return fromKept(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size(), false);
}

} // namespace picture

PictureImageProvider::PictureImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage PictureImageProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    if (size)
        *size = QSize();
    const int question = id.indexOf(QLatin1Char('?'));
    // Named by its place in the resource tree, as the documents name every picture (and as the
    // Windows deployment reads them to know which image formats to ship).
    const QString path = id.left(question);
    // "img/back.png?width=800" gives the name "back.png". Without a question mark, the index is -1
    // and the check below refuses the request.
    const QString name = path.mid(4);
    bool ok = false;
    const int width = QUrlQuery(id.mid(question + 1))
                          .queryItemValue(QStringLiteral("width"), QUrl::FullyDecoded)
                          .toInt(&ok);
    if (question <= 0 || !path.startsWith(QLatin1String("img/")) || name.isEmpty()
        || name.contains(QLatin1Char('/')) || !ok || width <= 0
        || width > kMaxWidth) {
        qWarning("picture \"%s\": not a picture at a width", qUtf8Printable(id));
        return QImage();
    }
    QImage image = picture::readKept(picture::keptPath(name, width));
    // A kept picture that is absent or fails its header check ends up here too, without a warning.
    if (image.isNull())
        image = picture::decodeAtWidth(QStringLiteral(":/img/") + name, width);
    if (image.isNull()) {
        qWarning("picture \"%s\": the picture cannot be read", qUtf8Printable(id));
        return QImage();
    }
    if (size)
        *size = image.size();
    return image;
}
