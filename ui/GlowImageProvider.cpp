#include "GlowImageProvider.h"
#include "PictureImageProvider.h"

#include <QColor>
#include <QPointF>
#include <QQmlEngine>
#include <QRectF>
#include <QTransform>
#include <QUrlQuery>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// Upper bounds for a request, far above anything the interface asks for (the largest, the
// logo at a pixel ratio of 2, is some 5 million taps); they keep a wrong binding from
// allocating gigabytes or blocking the interface for minutes.
constexpr double kMaxBoxPixels = 4096;
constexpr double kMaxRadiusPixels = 512;
constexpr int kMaxSamples = 1024;
constexpr double kMaxDevicePixelRatio = 16;
constexpr double kMaxTaps = 4e8; // both passes together, about a second

// The toolkit's Glow: its spread of 0.5 becomes the blur's "thickness", by which the blurred
// alpha is divided (and clamped) in each pass, so that the halo stays bright near the icon.
constexpr double kSpread = 0.5;
const double kThickness = std::max(0.0, std::min(0.98, 1.0 - kSpread * 0.98));

// One blur direction's taps: the toolkit's shader samples k texels either side at a spacing
// of radius / k, weighted by a Gaussian of deviation (radius + 1) / 3.3333, then divides by
// the weights' sum. The taps sit at the same distances from every pixel, so where each one
// reads is worked out once.
struct Tap
{
    int offset; // whole texels from the pixel
    double fraction; // towards the next texel
    double weight;
};

struct Kernel
{
    std::vector<Tap> taps;
    double weightSum = 0;
};

Kernel makeKernel(double radius, int samples)
{
    Kernel kernel;
    const int reach = std::max(0, samples / 2);
    const double spacing = reach > 0 ? radius / reach : 0.0;
    // The toolkit keeps the deviation off zero, where the weights would be NaN.
    const double deviation = std::max(0.00001, (radius + 1) / 3.3333);
    for (int i = -reach; i <= reach; ++i) {
        const double weight = std::exp(-double(i) * i / (2 * deviation * deviation));
        const double distance = i * spacing;
        const double whole = std::floor(distance);
        kernel.taps.push_back({int(whole), distance - whole, weight});
        kernel.weightSum += weight;
    }
    return kernel;
}

// One pass along a line of `count` values (0..1) spaced `stride` apart: the line read as a
// texture with linear filtering and clamp-to-edge, as the shader reads it, texel centres at
// whole indices. Writes the pass's result, quantised to 8 bits as the toolkit's RGBA8
// intermediate texture keeps it.
void blurLine(const float *in, int count, int stride, const Kernel &kernel, uchar *out,
              int outStride)
{
    auto texel = [&](int index) { return in[std::clamp(index, 0, count - 1) * stride]; };
    for (int x = 0; x < count; ++x) {
        double sum = 0;
        for (const Tap &tap : kernel.taps) {
            const int index = x + tap.offset;
            sum +=
                tap.weight * ((1 - tap.fraction) * texel(index) + tap.fraction * texel(index + 1));
        }
        const double value = std::clamp(sum / kernel.weightSum / kThickness, 0.0, 1.0);
        out[x * outStride] = uchar(std::lround(value * 255));
    }
}

struct Request
{
    QString iconPath; // a resource path, ":/..."
    double width = 0; // logical pixels
    double height = 0;
    double rotation = 0;
    double radius = 0; // device pixels, as the toolkit blurs
    double samples = 0;
    double devicePixelRatio = 1;
    QColor color; // a tint's overlay colour; transparent when the request names none
};

std::optional<double> numberIn(const QUrlQuery &query, const QString &key, double low, double high)
{
    if (!query.hasQueryItem(key))
        return std::nullopt;
    bool ok = false;
    const double value = query.queryItemValue(key, QUrl::FullyDecoded).toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < low || value > high)
        return std::nullopt;
    return value;
}

// The icon, its box and the pixel ratio, which every request names: why they cannot be read,
// or nothing when they can.
QString readIconAndBox(const QUrlQuery &query, Request *request)
{
    const QString source = query.queryItemValue(QStringLiteral("source"), QUrl::FullyDecoded);
    const QUrl sourceUrl(source);
    if (source.startsWith(QLatin1String(":/")))
        request->iconPath = source;
    else if (sourceUrl.isValid() && sourceUrl.scheme() == QLatin1String("qrc") &&
             sourceUrl.host().isEmpty() && sourceUrl.path().startsWith(QLatin1Char('/')))
        request->iconPath = QLatin1Char(':') + sourceUrl.path();
    else
        return QStringLiteral("the icon is not a resource");

    const auto width = numberIn(query, QStringLiteral("width"), 0, kMaxBoxPixels);
    const auto height = numberIn(query, QStringLiteral("height"), 0, kMaxBoxPixels);
    const auto dpr = numberIn(query, QStringLiteral("dpr"), 0, kMaxDevicePixelRatio);
    if (!width || !height || !dpr)
        return QStringLiteral("a size or the pixel ratio is missing or out of range");
    if (*width <= 0 || *height <= 0 || *dpr <= 0)
        return QStringLiteral("the box is empty or the pixel ratio is not positive");
    if (*width * *dpr > kMaxBoxPixels || *height * *dpr > kMaxBoxPixels)
        return QStringLiteral("the request is too large");
    request->width = *width;
    request->height = *height;
    request->devicePixelRatio = *dpr;
    return QString();
}

// An icon request ("icon?..."): its query, with the icon and box read into `request`; or
// nothing, with the reason in `problem`.
std::optional<QUrlQuery> readIconRequest(const QString &id, Request *request, QString *problem)
{
    const int question = id.indexOf(QLatin1Char('?'));
    if (question < 0 || id.left(question) != QLatin1String("icon")) {
        *problem = QStringLiteral("not an icon request");
        return std::nullopt;
    }
    QUrlQuery query(id.mid(question + 1));
    *problem = readIconAndBox(query, request);
    if (!problem->isEmpty())
        return std::nullopt;
    return query;
}

// Why a glow request cannot be served, or nothing when it can.
QString readGlowRequest(const QString &id, Request *request)
{
    QString problem;
    const auto query = readIconRequest(id, request, &problem);
    if (!query)
        return problem;
    const auto rotation = numberIn(*query, QStringLiteral("rotation"), -1e6, 1e6);
    const auto radius = numberIn(*query, QStringLiteral("radius"), 0, kMaxRadiusPixels);
    const auto samples = numberIn(*query, QStringLiteral("samples"), 0, kMaxSamples);
    if (!rotation || !radius || !samples)
        return QStringLiteral("the rotation, radius or samples is missing or out of range");
    const double dpr = request->devicePixelRatio;
    request->rotation = *rotation;
    request->radius = *radius * dpr;
    request->samples = *samples * dpr;
    const double padded = 2 * std::ceil(request->radius);
    const double taps = (std::ceil(request->width * dpr) + padded) *
                        (2 * std::ceil(request->height * dpr) + padded) *
                        (2 * std::floor(request->samples / 2) + 1);
    if (request->radius > kMaxRadiusPixels || request->samples > kMaxSamples || taps > kMaxTaps)
        return QStringLiteral("the request is too large");
    return QString();
}

// Why a tint request cannot be served, or nothing when it can.
QString readTintRequest(const QString &id, Request *request)
{
    QString problem;
    const auto query = readIconRequest(id, request, &problem);
    if (!query)
        return problem;
    // No colour, or one that is no colour at all, is the toolkit's transparent: the icon as it is.
    const QString color = query->queryItemValue(QStringLiteral("color"), QUrl::FullyDecoded);
    request->color = QColor::isValidColor(color) ? QColor(color) : QColor(Qt::transparent);
    return QString();
}

// The name under which a glow is kept: every value of the request, so that a kept glow is only
// ever served for the very request it answers.
QString storedGlowName(const Request &request)
{
    auto number = [](double value) { return QString::number(value, 'g', 12); };
    QString icon = request.iconPath.mid(2);
    icon.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral(":/glow/%1_%2x%3_rot%4_rad%5_smp%6_dpr%7.png")
        .arg(icon, number(request.width), number(request.height), number(request.rotation),
             number(request.radius), number(request.samples), number(request.devicePixelRatio));
}

} // namespace

QString storedGlowPath(const QString &id)
{
    Request request;
    return readGlowRequest(id, &request).isEmpty() ? storedGlowName(request) : QString();
}

namespace glow {

QImage drawIcon(const QImage &icon, double width, double height, double rotationDegrees,
                double devicePixelRatio)
{
    QImage box(int(std::ceil(width * devicePixelRatio)), int(std::ceil(height * devicePixelRatio)),
               QImage::Format_ARGB32_Premultiplied);
    if (box.isNull())
        return QImage();
    box.fill(Qt::transparent);
    const QImage texture = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (texture.isNull())
        return box;

    // As the Image item places it: the painted size exact, its offset in the box truncated to
    // whole logical pixels.
    const double scale = std::min(width / texture.width(), height / texture.height());
    const double paintedWidth = texture.width() * scale;
    const double paintedHeight = texture.height() * scale;
    const QRectF painted(int((width - paintedWidth) / 2), int((height - paintedHeight) / 2),
                         paintedWidth, paintedHeight);
    QTransform rotation;
    rotation.translate(width / 2, height / 2);
    rotation.rotate(rotationDegrees);
    rotation.translate(-width / 2, -height / 2);
    const QTransform toItem = rotation.inverted();

    // As the scene graph draws it, not as QPainter would: a quad without antialiasing covers
    // the pixels whose centres fall inside it, and each takes the texture read with linear
    // filtering and clamp-to-edge at its centre. QPainter softens a turned image's edges.
    auto texel = [&](int x, int y) {
        return reinterpret_cast<const QRgb *>(texture.constScanLine(
            std::clamp(y, 0, texture.height() - 1)))[std::clamp(x, 0, texture.width() - 1)];
    };
    for (int y = 0; y < box.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(box.scanLine(y));
        for (int x = 0; x < box.width(); ++x) {
            const QPointF centre =
                toItem.map(QPointF((x + 0.5) / devicePixelRatio, (y + 0.5) / devicePixelRatio));
            if (centre.x() < painted.left() || centre.x() >= painted.right() ||
                centre.y() < painted.top() || centre.y() >= painted.bottom())
                continue;
            const double u = (centre.x() - painted.left()) / scale - 0.5;
            const double v = (centre.y() - painted.top()) / scale - 0.5;
            const int left = int(std::floor(u));
            const int top = int(std::floor(v));
            const double fu = u - left;
            const double fv = v - top;
            const QRgb corners[4] = {texel(left, top), texel(left + 1, top), texel(left, top + 1),
                                     texel(left + 1, top + 1)};
            const double weights[4] = {(1 - fu) * (1 - fv), fu * (1 - fv), (1 - fu) * fv, fu * fv};
            double channels[4] = {0, 0, 0, 0};
            for (int c = 0; c < 4; ++c) {
                channels[0] += weights[c] * qRed(corners[c]);
                channels[1] += weights[c] * qGreen(corners[c]);
                channels[2] += weights[c] * qBlue(corners[c]);
                channels[3] += weights[c] * qAlpha(corners[c]);
            }
            line[x] = qRgba(int(std::lround(channels[0])), int(std::lround(channels[1])),
                            int(std::lround(channels[2])), int(std::lround(channels[3])));
        }
    }
    return box;
}

QImage blurAlpha(const QImage &source, double radius, int samples)
{
    if (source.isNull() || !std::isfinite(radius) || radius < 0 || samples < 0)
        return QImage();
    const QImage alpha = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int pad = int(std::ceil(radius));
    const int sourceWidth = alpha.width();
    const int sourceHeight = alpha.height();
    const int width = sourceWidth + 2 * pad;
    const int height = sourceHeight + 2 * pad;
    const Kernel kernel = makeKernel(radius, samples);

    // The first pass reads the source padded left and right with transparent columns ...
    std::vector<float> padded(std::size_t(width) * sourceHeight, 0.0f);
    for (int y = 0; y < sourceHeight; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(alpha.constScanLine(y));
        for (int x = 0; x < sourceWidth; ++x)
            padded[std::size_t(y) * width + pad + x] = qAlpha(line[x]) / 255.0f;
    }
    std::vector<uchar> horizontal(std::size_t(width) * height, 0);
    for (int y = 0; y < sourceHeight; ++y)
        blurLine(&padded[std::size_t(y) * width], width, 1, kernel,
                 &horizontal[std::size_t(y + pad) * width], 1);

    // ... the second reads the first's result padded top and bottom with transparent rows.
    std::vector<float> columns(horizontal.size());
    std::transform(horizontal.begin(), horizontal.end(), columns.begin(),
                   [](uchar value) { return value / 255.0f; });
    std::vector<uchar> glow(horizontal.size(), 0);
    for (int x = 0; x < width; ++x)
        blurLine(&columns[std::size_t(x)], height, width, kernel, &glow[std::size_t(x)], width);

    QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return QImage();
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int value = glow[std::size_t(y) * width + x];
            line[x] = qRgba(value, value, value, value);
        }
    }
    return result;
}

QImage tint(const QImage &source, const QColor &color)
{
    QImage result = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return QImage();
    // The toolkit's colour overlay: each pixel keeps its alpha and takes a colour between its
    // own and the overlay's, as far towards the overlay's as the overlay is opaque.
    const double amount = color.alphaF();
    const double overlay[3] = {color.redF(), color.greenF(), color.blueF()};
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha == 0)
                continue;
            const double own[3] = {qRed(line[x]) / double(alpha), qGreen(line[x]) / double(alpha),
                                   qBlue(line[x]) / double(alpha)};
            int channels[3];
            for (int c = 0; c < 3; ++c) {
                const double mixed = own[c] + (overlay[c] - own[c]) * amount;
                channels[c] = std::clamp(int(std::lround(mixed * alpha)), 0, alpha);
            }
            line[x] = qRgba(channels[0], channels[1], channels[2], alpha);
        }
    }
    return result;
}

} // namespace glow

namespace {

// One request from start to end: `read` fills the request or says why it cannot, `make` turns
// the request and its icon into the picture. A request that cannot be served gives a null image
// and a warning that starts with `what`.
template <typename Read, typename Make>
QImage serve(const char *what, const QString &id, QSize *size, Read read, Make make)
{
    if (size)
        *size = QSize();
    Request request;
    const QString problem = read(id, &request);
    if (!problem.isEmpty()) {
        qWarning("%s \"%s\": %s", what, qUtf8Printable(id), qUtf8Printable(problem));
        return QImage();
    }
    const QImage icon(request.iconPath);
    if (icon.isNull()) {
        qWarning("%s: the icon %s cannot be read", what, qUtf8Printable(request.iconPath));
        return QImage();
    }
    QImage result = make(request, icon);
    if (result.isNull())
        return QImage();
    result.setDevicePixelRatio(request.devicePixelRatio);
    if (size)
        *size = result.size();
    return result;
}

} // namespace

GlowImageProvider::GlowImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage GlowImageProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    return serve("glow image", id, size, readGlowRequest,
                 [](const Request &request, const QImage &icon) {
                     // Kept as PNG, which holds white of any strength exactly.
                     const QImage stored(storedGlowName(request));
                     if (!stored.isNull())
                         return stored.convertToFormat(QImage::Format_ARGB32_Premultiplied);
                     const QImage box = glow::drawIcon(icon, request.width, request.height,
                                                       request.rotation, request.devicePixelRatio);
                     return glow::blurAlpha(box, request.radius, int(request.samples));
                 });
}

TintImageProvider::TintImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage TintImageProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    return serve("tinted image", id, size, readTintRequest,
                 [](const Request &request, const QImage &icon) {
                     return glow::tint(glow::drawIcon(icon, request.width, request.height, 0,
                                                      request.devicePixelRatio),
                                       request.color);
                 });
}

void installInterfaceImages(QQmlEngine &engine)
{
    engine.addImageProvider(QStringLiteral("glow"), new GlowImageProvider);
    engine.addImageProvider(QStringLiteral("tint"), new TintImageProvider);
    engine.addImageProvider(QStringLiteral("picture"), new PictureImageProvider);
}
