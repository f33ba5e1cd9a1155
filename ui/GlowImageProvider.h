#pragma once

#include <QColor>
#include <QImage>
#include <QQuickImageProvider>
#include <QString>

class QQmlEngine;

// The icon buttons' halo, computed once on the CPU and shown as a plain picture. It is the
// same picture the toolkit's Glow effect draws (transparent border, spread 0.5, white), but the
// effect is a shader, which the software renderer the interface draws with does not draw (and
// on a software OpenGL it compiled a blur of its own for every radius); the icon and the
// glow's white never change, so the pixels can be made once.
//
// Requested as "image://glow/icon?source=...&width=...&height=...&rotation=...&radius=...
// &samples=...&dpr=..." (values URL-encoded): the icon (a resource, "qrc:/..." or ":/..."),
// its box in logical pixels, the icon's rotation in degrees about the box centre, the blur's
// radius and samples and the device pixel ratio. The answer covers the box grown by the
// radius on every side, in device pixels: premultiplied white whose alpha is the glow's
// strength. A request that cannot be read gives a null image and a warning.
class GlowImageProvider : public QQuickImageProvider
{
public:
    GlowImageProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

// The icon buttons' colour overlay, made once on the CPU: the toolkit's ColorOverlay is a
// shader effect, which the software renderer the interface draws with does not draw.
//
// Requested as "image://tint/icon?source=...&width=...&height=...&color=...&dpr=..." (values
// URL-encoded): the icon and its box as for the glow, unturned (the item that shows it turns
// it), and the overlay colour ("#rrggbb", "#aarrggbb" or a colour name; none, or one that is
// not a colour, leaves the icon as it is). The answer covers the box, in device pixels. A
// request that cannot be read gives a null image and a warning.
class TintImageProvider : public QQuickImageProvider
{
public:
    TintImageProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

// Where a glow that the build worked out ahead is kept (":/glow/<name>.png"), named by what the
// request asks for; empty for a request that cannot be read. The provider serves a kept glow as
// it is, so the title bar's glows cost no blur on the way to the first frame.
QString storedGlowPath(const QString &id);

namespace glow {

// The icon as a QML Image with PreserveAspectFit draws it into a box of width x height logical
// pixels (centred, smooth, rotated by rotationDegrees about the box centre), in device pixels.
QImage drawIcon(const QImage &icon, double width, double height, double rotationDegrees,
                double devicePixelRatio);

// The toolkit's two-pass Gaussian glow of the source's alpha, in device pixels: the result is
// the source grown by ceil(radius) pixels on every side.
QImage blurAlpha(const QImage &source, double radius, int samples);

// The toolkit's colour overlay of a premultiplied picture: every pixel keeps its alpha and its
// colour moves towards the overlay's by the overlay's alpha.
QImage tint(const QImage &source, const QColor &color);

} // namespace glow

// Registers the interface's computed images ("image://glow/...", "image://tint/..." and
// "image://picture/...") with an engine.
void installInterfaceImages(QQmlEngine &engine);
