#pragma once

#include <QImage>
#include <QQuickImageProvider>
#include <QString>

class QIODevice;

// The background pictures at the window's width, the very pixels an Image item would show with
// "sourceSize.width" set to that width, served from what the build made ahead where it can be.
//
// Requested as "image://picture/img/<name>?width=<W>": a picture under qrc:/img/ and the width
// in device pixels (the window's width on an unscaled desktop, the only widths the build keeps).
// A picture kept by the build (prepare-interface-images) is served as it lies in the
// executable: no decoding, and, where the resource is stored uncompressed, not even a copy; any
// other is decoded and scaled as the Image item would. A request that cannot be read, or a
// picture that cannot be decoded, gives a null image and a warning.
class PictureImageProvider : public QQuickImageProvider
{
public:
    PictureImageProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

namespace picture {

// As the Image item decodes a picture with only "sourceSize.width" set: scaled down to that
// width, keeping its shape (rounded to whole pixels), never up.
QImage decodeAtWidth(const QString &path, int width);

// Where the build keeps a picture at a width (":/img/kept/<name>-<W>.rgb32").
QString keptPath(const QString &name, int width);

// The kept form: a 16-byte header (magic, width, height, bytes per line) and the opaque pixels
// as the toolkit holds them in memory (32 bits, 0xffRRGGBB), so that they can be drawn in place.
bool writeKept(const QImage &image, QIODevice *device);
// The picture in kept form at `data`: drawn where it lies when `inPlace` (the bytes must outlive
// every copy of the image), copied otherwise; a null image when the bytes are not what their
// header announces.
QImage fromKept(const uchar *data, qint64 size, bool inPlace);
// The picture the build kept at a resource path, or a null image.
QImage readKept(const QString &path);

} // namespace picture
