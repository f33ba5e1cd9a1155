// The icon glow and colour overlay that the interface computes instead of running the toolkit's
// Glow and ColorOverlay effects: their pixels against the effects' formulas worked out here on
// their own, the glow's shape, the pixel ratio, the answer to unusable requests, and the round
// trip through a real engine with the request written as the documents write it.
#include "GlowImageProvider.h"
#include "PictureImageProvider.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImageReader>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QResource>
#include <QScopedPointer>
#include <QSizeF>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Positions count from the corner of the whole glow, padding included, so a caller adds the
// padding to an offset within the icon box. An icon 4 pixels into its box with a padding of 12 has
// a left of 16.
struct Box
{
    int left, top, width, height; // the opaque part of the source, in pixels of the result
};

// The toolkit's glow (spread 0.5: each pass divides by a thickness of 0.51 and clamps) of an
// opaque rectangle, worked out in closed form: read with linear filtering, a run of opaque
// texels first..first+count-1 is a trapezoid, rising over the texel before it and falling over
// the texel after it. The passes are separable, the first one's result kept in 8 bits.
class Reference
{
public:
    // Builds one tap for each step from -reach to +reach, weighted by a Gaussian. The integer
    // division sets the count: 40 samples give a reach of 20 and 41 taps, while 9 samples give a
    // reach of 4, just as 8 would.
    Reference(double radius, int samples) : m_reach(samples / 2)
    {
        // The taps always span the radius, so their distance follows from it: radius 20 over a
        // reach of 20 is one texel, 40 is two, and 12 is 0.6, which lands between texels. A reach
        // of 0 would divide by zero; its single tap sits on the pixel itself and needs no spacing.
        m_spacing = m_reach > 0 ? radius / m_reach : 0;
        const double deviation = (radius + 1) / 3.3333;
        for (int i = -m_reach; i <= m_reach; ++i)
            m_weights.push_back(std::exp(-double(i * i) / (2 * deviation * deviation)));
        // The sum of the weights normalises each pass, so that a line which is opaque under every
        // tap averages to exactly 1 before the thickness is applied.
        for (double weight : m_weights)
            m_sum += weight;
    }

    // One pass over a run, times `level` (what the first pass left in that line), in 8 bits.
    int pass(int x, int first, int count, double level) const
    {
        // The sum is gathered from the reading side: the output pixel stays put and each tap asks
        // how opaque the source is at its own, possibly fractional, position.
        double sum = 0;
        for (int i = -m_reach; i <= m_reach; ++i) {
            const double u = x + i * m_spacing;
            // The smaller of the rising and the falling edge, clamped, gives the trapezoid. For a
            // run of 8 from texel 4, u = 3 gives 0, 3.5 gives 0.5, 4 to 11 give 1, 11.5 gives 0.5
            // and 12 gives 0.
            const double coverage =
                std::clamp(std::min(u - (first - 1), first + count - u), 0.0, 1.0);
            sum += m_weights[std::size_t(i + m_reach)] * coverage * level;
        }
        // Dividing by 0.51 strengthens the average, and the clamp cuts off what exceeds 1: an
        // average of 0.102 becomes 0.2 and so 51, while anything from 0.51 upwards is 255.
        return int(std::lround(std::clamp(sum / m_sum / 0.51, 0.0, 1.0) * 255));
    }

    // One number can stand for the whole first pass because the source is a rectangle: every row
    // it covers has the same horizontal result at this x, and the other rows have none. The second
    // pass then treats that column as a run of this level. Rounding to 8 bits between the passes
    // matters, as a sum kept in full precision could end on another value.
    int glow(int x, int y, const Box &box) const
    {
        const int horizontal = pass(x, box.left, box.width, 1.0);
        return pass(y, box.top, box.height, horizontal / 255.0);
    }

private:
    int m_reach;
    double m_spacing = 0;
    std::vector<double> m_weights;
    double m_sum = 0;
};

// The refusal tests spoil a good request by replacing pieces of this text, such as "width=8" or
// the leading "icon". If a key, its order at the front or the number format changes, those
// replacements may match nothing and leave a good request behind. QString::number keeps six
// significant digits, so 1e9 is written as 1e+09.
QString request(const QString &source, double width, double height, double radius, int samples = 40,
                double rotation = 0, double dpr = 1)
{
    // Every value in one go: a percent sign of the encoded source must not be read as a place
    // marker by a later arg().
    return QStringLiteral("icon?source=%1&width=%2&height=%3&rotation=%4&radius=%5&samples=%6"
                          "&dpr=%7")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(source)), QString::number(width),
             QString::number(height), QString::number(rotation), QString::number(radius),
             QString::number(samples), QString::number(dpr));
}

// One request to a fresh provider, as the engine makes it (no requested size).
template <typename Provider>
QImage requestFrom(const QString &id, QSize *size)
{
    // A new provider for each request means that no test can depend on something an earlier
    // request left in the object.
    Provider provider;
    QSize answered;
    const QImage image = provider.requestImage(id, &answered, QSize());
    if (size)
        *size = answered;
    return image;
}

// Has the signature of the function pointer that expectRefused takes, so the same refusal check
// serves both the glow and the tint.
QImage requestGlow(const QString &id, QSize *size = nullptr)
{
    return requestFrom<GlowImageProvider>(id, size);
}

QString tintRequest(const QString &source, double width, double height, const QString &color,
                    double dpr = 1)
{
    // The colour is encoded as well as the source, because a bare # would begin a fragment in a
    // URL: "#ff0000" goes out as "%23ff0000". That again puts a percent sign into an argument, so
    // all five values are filled in by one call here too.
    return QStringLiteral("icon?source=%1&width=%2&height=%3&color=%4&dpr=%5")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(source)), QString::number(width),
             QString::number(height), QString::fromLatin1(QUrl::toPercentEncoding(color)),
             QString::number(dpr));
}

QImage requestTint(const QString &id, QSize *size = nullptr)
{
    return requestFrom<TintImageProvider>(id, size);
}

// A request that cannot be served: a null image, no size, and one warning of the provider's.
void expectRefused(const QString &id, QImage (*requestImage)(const QString &, QSize *),
                   const char *warning)
{
    // The expected warning has to be announced before the request is made. Qt Test also fails the
    // test if the announced message never arrives, so a silent refusal does not pass.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1String(warning)));
    // Starts as a valid size on purpose: a provider that leaves the size untouched would then fail
    // the check below, which wants it reset to an invalid one.
    QSize size(1, 1);
    QVERIFY(requestImage(id, &size).isNull());
    QVERIFY(!size.isValid());
}

// The glow's strength at a pixel (the image is premultiplied white: all four channels agree).
int strength(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

bool isPremultipliedWhite(const QImage &image)
{
    // For a 32-bit premultiplied image pixel() returns the stored value without dividing by alpha,
    // so white at strength 100 reads as 100 in all four channels. An unpremultiplied white would
    // read 255 in the colours and fail wherever the glow is not full.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) != qAlpha(pixel) || qGreen(pixel) != qAlpha(pixel) ||
                qBlue(pixel) != qAlpha(pixel))
                return false;
        }
    }
    return true;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills a table for the slot of
// the same name without the ending, which then runs once per row; the names and types in its
// QFETCH lines must match the columns added there.
class GlowImageTest : public QObject
{
    Q_OBJECT

private slots:
    void matchesTheToolkitsFormulas_data()
    {
        // The last four columns say where the opaque part must lie once the icon has been fitted
        // and centred, still without the glow's padding. They are worked out by hand, so a mistake
        // in the provider's placing shows up as wrong pixels.
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("boxWidth");
        QTest::addColumn<int>("boxHeight");
        QTest::addColumn<double>("radius");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("opaqueLeft"); // within the icon box
        QTest::addColumn<int>("opaqueTop");
        QTest::addColumn<int>("opaqueWidth");
        QTest::addColumn<int>("opaqueHeight");

        const QString square = QStringLiteral("qrc:/fixtures/square.png");
        QTest::addRow("radius 20, 40 samples: taps on texel centres")
            << square << 8 << 8 << 20.0 << 40 << 0 << 0 << 8 << 8;
        QTest::addRow("radius 40, 40 samples: taps two texels apart (the logo)")
            << square << 8 << 8 << 40.0 << 40 << 0 << 0 << 8 << 8;
        QTest::addRow("radius 12, 40 samples: taps between texels (minimize)")
            << square << 8 << 8 << 12.0 << 40 << 0 << 0 << 8 << 8;
        QTest::addRow("radius 18, 40 samples: taps between texels (close)")
            << square << 8 << 8 << 18.0 << 40 << 0 << 0 << 8 << 8;
        // A reach of 9 / 2 = 4 puts the taps 7 / 4 = 1.75 texels apart. Treating 9 as a count of
        // its own would give other positions and weights.
        QTest::addRow("odd samples count as the even number below")
            << square << 8 << 8 << 7.0 << 9 << 0 << 0 << 8 << 8;
        // The 8 pixel icon keeps its size in the 16 pixel box, because the height limits it, and
        // the rest is shared between the sides: (16 - 8) / 2 = 4.
        QTest::addRow("icon centred in a wider box")
            << square << 16 << 8 << 12.0 << 40 << 4 << 0 << 8 << 8;
        QTest::addRow("icon centred in a taller box")
            << square << 8 << 14 << 6.0 << 40 << 0 << 3 << 8 << 8;
        // The bar is 8 x 2, so it fills the width and is centred in the height: (8 - 2) / 2 = 3
        // rows above it.
        QTest::addRow("a bar, fitted to the box width")
            << QStringLiteral("qrc:/fixtures/bar.png") << 8 << 8 << 10.0 << 40 << 0 << 3 << 8 << 2;
        // One sample gives a reach of 0, hence a single tap and no padding. Inside the icon 1 /
        // 0.51 is clamped to 255 and outside it stays 0, so the expected picture is the opaque
        // square in its 16 x 8 box.
        QTest::addRow("no radius: the icon itself, strengthened")
            << square << 16 << 8 << 0.0 << 1 << 4 << 0 << 8 << 8;
        QTest::addRow("a \"qrc:///\" address names the same resource")
            << QStringLiteral("qrc:///fixtures/square.png") << 8 << 8 << 18.0 << 40 << 0 << 0 << 8
            << 8;
        QTest::addRow("a \":/\" path names the same resource")
            << QStringLiteral(":/fixtures/square.png") << 8 << 8 << 18.0 << 40 << 0 << 0 << 8 << 8;
    }

    void matchesTheToolkitsFormulas()
    {
        QFETCH(QString, source);
        QFETCH(int, boxWidth);
        QFETCH(int, boxHeight);
        QFETCH(double, radius);
        QFETCH(int, samples);
        QFETCH(int, opaqueLeft);
        QFETCH(int, opaqueTop);
        QFETCH(int, opaqueWidth);
        QFETCH(int, opaqueHeight);

        QSize size;
        const QImage glow =
            requestGlow(request(source, boxWidth, boxHeight, radius, samples), &size);
        // The padding is added on every side and rounded up to whole pixels, so an 8 x 8 box with
        // radius 12 becomes 32 x 32. The reported size must match the image itself.
        const int pad = int(std::ceil(radius));
        QCOMPARE(glow.size(), QSize(boxWidth + 2 * pad, boxHeight + 2 * pad));
        QCOMPARE(size, glow.size());
        QVERIFY(isPremultipliedWhite(glow));

        const Reference reference(radius, samples);
        const Box box{pad + opaqueLeft, pad + opaqueTop, opaqueWidth, opaqueHeight};
        // The whole picture is searched before anything fails, so the message names the worst
        // pixel and how far off it is, not merely the first one beyond the limit.
        int worst = 0;
        QPoint where;
        for (int y = 0; y < glow.height(); ++y) {
            for (int x = 0; x < glow.width(); ++x) {
                const int difference = std::abs(strength(glow, x, y) - reference.glow(x, y, box));
                if (difference > worst) {
                    worst = difference;
                    where = QPoint(x, y);
                }
            }
        }
        // One step of rounding either way, where the sums land on a half.
        QVERIFY2(
            worst <= 1,
            qPrintable(
                QStringLiteral("off by %1 at (%2, %3)").arg(worst).arg(where.x()).arg(where.y())));
    }

    void shape_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("boxWidth");
        QTest::addColumn<int>("boxHeight");
        QTest::addColumn<double>("radius");
        QTest::addColumn<QRect>("opaque"); // within the icon box

        QTest::addRow("square in a wide box, radius 12")
            << QStringLiteral("qrc:/fixtures/square.png") << 24 << 8 << 12.0 << QRect(8, 0, 8, 8);
        QTest::addRow("square in a tall box, radius 5")
            << QStringLiteral("qrc:/fixtures/square.png") << 8 << 30 << 5.0 << QRect(0, 11, 8, 8);
        // The 8 x 2 bar is enlarged here, doubled to 16 x 4 by the wider box, which leaves (16 -
        // 4) / 2 = 6 rows above it.
        QTest::addRow("bar in a square box, radius 3")
            << QStringLiteral("qrc:/fixtures/bar.png") << 16 << 16 << 3.0 << QRect(0, 6, 16, 4);
    }

    void shape()
    {
        // These checks do not use Reference at all. They hold for any proper glow of a symmetric
        // icon, so an error in the closed form cannot hide one in the provider.
        QFETCH(QString, source);
        QFETCH(int, boxWidth);
        QFETCH(int, boxHeight);
        QFETCH(double, radius);
        QFETCH(QRect, opaque);

        const QImage glow = requestGlow(request(source, boxWidth, boxHeight, radius));
        const int pad = int(std::ceil(radius));
        QCOMPARE(glow.size(), QSize(boxWidth + 2 * pad, boxHeight + 2 * pad));
        const QRect icon = opaque.translated(pad, pad);

        // Mirror symmetric, as the icon is.
        for (int y = 0; y < glow.height(); ++y) {
            for (int x = 0; x < glow.width(); ++x) {
                const int value = strength(glow, x, y);
                // The mirror of column x is width - 1 - x. One step of difference is allowed
                // because a sum and its mirror image can round to different sides of a half.
                QVERIFY(std::abs(value - strength(glow, glow.width() - 1 - x, y)) <= 1);
                QVERIFY(std::abs(value - strength(glow, x, glow.height() - 1 - y)) <= 1);
            }
        }
        // Brightest over the icon, every opaque pixel lit.
        int brightest = 0;
        for (int y = 0; y < glow.height(); ++y)
            for (int x = 0; x < glow.width(); ++x)
                brightest = std::max(brightest, strength(glow, x, y));
        // With an even side QRect::center() takes the upper left of the middle pixels: columns 20
        // to 27 give 23. That pixel has to reach the maximum exactly, without the tolerance used
        // for the mirror check.
        QCOMPARE(strength(glow, icon.center().x(), icon.center().y()), brightest);
        // QRect's bottom() and right() are the last row and column inside the rectangle, so these
        // loops include them; stopping before them would leave out one edge of the icon.
        for (int y = icon.top(); y <= icon.bottom(); ++y)
            for (int x = icon.left(); x <= icon.right(); ++x)
                QVERIFY(strength(glow, x, y) > 0);
        // Dark beyond the radius from the icon (and the one texel that linear filtering reads
        // beside a tap).
        const QRect reach = icon.adjusted(-pad - 1, -pad - 1, pad + 1, pad + 1);
        // For the square in the wide box with radius 12, the icon covers columns 20 to 27 of 48,
        // so the reach runs from 7 to 40. Columns 0 to 6 and 41 to 47 must therefore be exactly 0,
        // with no tolerance.
        for (int y = 0; y < glow.height(); ++y)
            for (int x = 0; x < glow.width(); ++x)
                if (!reach.contains(x, y))
                    QCOMPARE(strength(glow, x, y), 0);
    }

    // Turned as the Image item turns it: about the box centre, its edges as hard as unturned.
    void quarterTurnStandsTheBarUp()
    {
        // The bar is fitted to the box first and then turned, so 8 x 2 becomes 2 wide and 8 high
        // in the same 8 x 8 box. The upright fixture gives the same shape without any rotation to
        // compare with.
        const QImage turned =
            requestGlow(request(QStringLiteral("qrc:/fixtures/bar.png"), 8, 8, 10, 40, 90));
        const QImage standing =
            requestGlow(request(QStringLiteral("qrc:/fixtures/tallbar.png"), 8, 8, 10, 40, 0));
        QCOMPARE(turned.size(), standing.size());
        for (int y = 0; y < turned.height(); ++y)
            for (int x = 0; x < turned.width(); ++x)
                QVERIFY(std::abs(strength(turned, x, y) - strength(standing, x, y)) <= 1);
        // Comparing the two requests alone would miss a mistake they share, so the turned bar is
        // also held against the formula: 10 of padding plus (8 - 2) / 2 = 3 on the left, and 2 x 8
        // in size.
        const Reference reference(10, 40);
        const Box box{10 + 3, 10, 2, 8};
        for (int y = 0; y < turned.height(); ++y)
            for (int x = 0; x < turned.width(); ++x)
                QVERIFY(std::abs(strength(turned, x, y) - reference.glow(x, y, box)) <= 1);
    }

    // In device pixels: the box, the radius and the samples scaled by the pixel ratio.
    void devicePixelRatio()
    {
        const QString square = QStringLiteral("qrc:/fixtures/square.png");
        QSize size;
        const QImage sharp = requestGlow(request(square, 8, 8, 12, 40, 0, 2), &size);
        QCOMPARE(sharp.size(), QSize(16 + 2 * 24, 16 + 2 * 24));
        QCOMPARE(size, sharp.size());
        QCOMPARE(sharp.devicePixelRatio(), 2.0);
        // Radius and samples both double, so the taps stay 24 / 40 = 0.6 device pixels apart and
        // there are twice as many. The deviation comes from the scaled radius, (24 + 1) / 3.3333 =
        // 7.5, and is not the doubled 3.9 of radius 12. Enlarging the plain glow would thus not
        // give these pixels.
        const Reference reference(24, 80);
        const Box box{24, 24, 16, 16};
        for (int y = 0; y < sharp.height(); ++y)
            for (int x = 0; x < sharp.width(); ++x)
                QVERIFY(std::abs(strength(sharp, x, y) - reference.glow(x, y, box)) <= 1);
    }

    // The colour overlay of colours.png (opaque red, half-transparent green, transparent,
    // opaque white), drawn 1:1 into its own box: each pixel keeps its alpha, its colour moved
    // towards the overlay's by the overlay's alpha (ColorOverlay's mix), premultiplied.
    void tintMixesTowardsTheOverlay_data()
    {
        // Eight digits are read as alpha first, so "#80ff0000" is red at alpha 128 and "#00123456"
        // is wholly transparent. That last one, like the two rows after it, must leave the icon in
        // its own colours.
        QTest::addColumn<QString>("color");

        QTest::addRow("opaque blue") << QStringLiteral("#0000ff");
        QTest::addRow("half-transparent red") << QStringLiteral("#80ff0000");
        QTest::addRow("opaque white by name") << QStringLiteral("white");
        QTest::addRow("transparent") << QStringLiteral("#00123456");
        QTest::addRow("none given") << QString();
        QTest::addRow("not a colour") << QStringLiteral("#zz");
    }

    void tintMixesTowardsTheOverlay()
    {
        QFETCH(QString, color);
        // A text that is not a colour counts as a transparent overlay, not as a request to refuse.
        // With an alpha of 0 the mix below returns the source colour unchanged.
        const QColor overlay = QColor::isValidColor(color) ? QColor(color) : QColor(0, 0, 0, 0);
        // The fixture's four pixels, repeated here by hand; this array and the image must be
        // changed together.
        const QRgb source[4] = {qRgba(255, 0, 0, 255), qRgba(0, 255, 0, 128), qRgba(0, 0, 0, 0),
                                qRgba(255, 255, 255, 255)};
        QSize size;
        const QImage tinted =
            requestTint(tintRequest(QStringLiteral("qrc:/fixtures/colours.png"), 4, 1, color),
                        &size);
        QCOMPARE(tinted.size(), QSize(4, 1));
        QCOMPARE(size, tinted.size());
        for (int x = 0; x < 4; ++x) {
            const QRgb pixel = tinted.pixelColor(x, 0).rgba(); // unpremultiplied
            const int alpha = qAlpha(source[x]);
            // The overlay's alpha only steers the mix and never reaches the result, so even a
            // half-transparent overlay leaves an opaque pixel opaque. A wholly transparent pixel
            // has lost its colour to premultiplication, so only its alpha can be checked.
            QCOMPARE(qAlpha(pixel), alpha);
            if (alpha == 0)
                continue;
            // Half-transparent red has a = 128 / 255, about 0.502. On the green pixel that expects
            // red 0 + 255 * 0.502 = 128 and green 255 - 255 * 0.502 = 127, while the alpha stays
            // at the pixel's own 128.
            const double a = overlay.alphaF();
            const int expected[3] = {
                int(std::lround(qRed(source[x]) + (overlay.red() - qRed(source[x])) * a)),
                int(std::lround(qGreen(source[x]) + (overlay.green() - qGreen(source[x])) * a)),
                int(std::lround(qBlue(source[x]) + (overlay.blue() - qBlue(source[x])) * a))};
            // Half-transparent pixels lose a step to premultiplication and back.
            const int tolerance = alpha == 255 ? 1 : 3;
            // At alpha 128 one stored step is worth about two in the unpremultiplied colour (255 /
            // 128), so a single rounding already moves the value further than the 1 allowed for
            // opaque pixels.
            QVERIFY2(std::abs(qRed(pixel) - expected[0]) <= tolerance &&
                         std::abs(qGreen(pixel) - expected[1]) <= tolerance &&
                         std::abs(qBlue(pixel) - expected[2]) <= tolerance,
                     qPrintable(QStringLiteral("pixel %1: %2, expected %3,%4,%5")
                                    .arg(x)
                                    .arg(QString::number(pixel, 16))
                                    .arg(expected[0])
                                    .arg(expected[1])
                                    .arg(expected[2])));
        }
    }

    // The icon as the documents place it (fitted and centred in its box), in device pixels.
    void tintFitsTheIconInItsBox()
    {
        QSize size;
        const QImage tinted = requestTint(
            tintRequest(QStringLiteral("qrc:/fixtures/bar.png"), 8, 8, QStringLiteral("#ff0000"),
                        2),
            &size);
        QCOMPARE(tinted.size(), QSize(16, 16));
        QCOMPARE(tinted.devicePixelRatio(), 2.0);
        // An 8 x 2 bar fitted into 8 x 8: 8 x 2 logical pixels three down, 16 x 4 device pixels.
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const QRgb pixel = tinted.pixel(x, y);
                // The bar's edges fall on whole device pixels, rows 6 to 9, so nothing is blended
                // and an exact comparison holds. A bar left at its logical size or placed without
                // the ratio would fail here.
                if (y >= 6 && y < 10)
                    QCOMPARE(pixel, qRgba(255, 0, 0, 255));
                else
                    QCOMPARE(qAlpha(pixel), 0);
            }
        }
    }

    void tintRefusesUnusableRequests_data()
    {
        QTest::addColumn<QString>("id");

        const QString square = QStringLiteral("qrc:/fixtures/square.png");
        const QString red = QStringLiteral("#ff0000");
        QTest::addRow("empty") << QString();
        QTest::addRow("another kind of image")
            << tintRequest(square, 8, 8, red).replace(0, 4, QStringLiteral("box"));
        QTest::addRow("file path") << tintRequest(QStringLiteral("/tmp/square.png"), 8, 8, red);
        QTest::addRow("missing resource")
            << tintRequest(QStringLiteral("qrc:/fixtures/none.png"), 8, 8, red);
        QTest::addRow("zero width") << tintRequest(square, 0, 8, red);
        QTest::addRow("huge box") << tintRequest(square, 1e9, 8, red);
        // Takes the parameter out of a finished request. This relies on tintRequest writing the
        // default ratio as "&dpr=1"; spelled otherwise, the request would stay whole and be
        // served.
        QTest::addRow("no pixel ratio")
            << tintRequest(square, 8, 8, red).replace(QStringLiteral("&dpr=1"), QString());
    }

    void tintRefusesUnusableRequests()
    {
        QFETCH(QString, id);
        expectRefused(id, requestTint, "^tinted image");
    }

    void refusesUnusableRequests_data()
    {
        QTest::addColumn<QString>("id");

        // A request that would be served. The rows below spoil one thing at a time, each in its
        // own copy, because replace() edits the string in place.
        const QString fine = request(QStringLiteral("qrc:/fixtures/square.png"), 8, 8, 12);
        QTest::addRow("empty") << QString();
        QTest::addRow("no query") << QStringLiteral("icon");
        QTest::addRow("another kind of image")
            << QString(fine).replace(0, 4, QStringLiteral("box"));
        QTest::addRow("only a question mark") << QStringLiteral("?");
        // Control characters, percent signs without hex digits after them and parameters with
        // neither name nor value: parsing must end in the ordinary refusal.
        QTest::addRow("bytes") << QStringLiteral("icon?\x01\x02%%%zz&&==");
        QTest::addRow("no source")
            << QString(fine).replace(QStringLiteral("source="), QStringLiteral("src="));
        // This row and the next three give sources that name no compiled-in resource: a plain
        // path, two addresses with other schemes and a relative path.
        QTest::addRow("file path") << request(QStringLiteral("/tmp/square.png"), 8, 8, 12);
        QTest::addRow("file url") << request(QStringLiteral("file:///tmp/square.png"), 8, 8, 12);
        QTest::addRow("web address")
            << request(QStringLiteral("http://example.com/a.png"), 8, 8, 12);
        QTest::addRow("relative path") << request(QStringLiteral("img/close.png"), 8, 8, 12);
        QTest::addRow("missing resource")
            << request(QStringLiteral("qrc:/fixtures/none.png"), 8, 8, 12);
        QTest::addRow("resource folder") << request(QStringLiteral("qrc:/fixtures"), 8, 8, 12);
        QTest::addRow("width not a number")
            << QString(fine).replace(QStringLiteral("width=8"), QStringLiteral("width=wide"));
        QTest::addRow("no height") << QString(fine).replace(QStringLiteral("&height=8"), QString());
        QTest::addRow("zero width")
            << request(QStringLiteral("qrc:/fixtures/square.png"), 0, 8, 12);
        QTest::addRow("negative height")
            << request(QStringLiteral("qrc:/fixtures/square.png"), 8, -8, 12);
        QTest::addRow("huge box") << request(QStringLiteral("qrc:/fixtures/square.png"), 1e9, 8,
                                             12);
        // The row is about the box after scaling: 4000 at a ratio of 2 makes 8000 device pixels.
        QTest::addRow("box huge in device pixels")
            << request(QStringLiteral("qrc:/fixtures/square.png"), 4000, 8, 12, 40, 0, 2);
        QTest::addRow("negative radius")
            << request(QStringLiteral("qrc:/fixtures/square.png"), 8, 8, -1);
        QTest::addRow("huge radius")
            << request(QStringLiteral("qrc:/fixtures/square.png"), 8, 8, 1e6);
        QTest::addRow("infinite radius")
            << QString(fine).replace(QStringLiteral("radius=12"), QStringLiteral("radius=inf"));
        QTest::addRow("radius not a number")
            << QString(fine).replace(QStringLiteral("radius=12"), QStringLiteral("radius=nan"));
        QTest::addRow("negative samples")
            << request(QStringLiteral("qrc:/fixtures/square.png"), 8, 8, 12, -40);
        QTest::addRow("huge samples")
            << request(QStringLiteral("qrc:/fixtures/square.png"), 8, 8, 12, 1 << 30);
        // The padding makes the image 3000 x 3000, and 1001 taps for each of its 9 million pixels
        // in two passes come to some 18 thousand million reads. The values therefore have to be
        // judged together as well as one by one.
        QTest::addRow("each value allowed, too much work in all")
            << request(QStringLiteral("qrc:/fixtures/square.png"), 2000, 2000, 500, 1000);
        // With two slashes "fixtures" is the host and only "/square.png" is left as the path,
        // unlike the three slashes of the served row above.
        QTest::addRow("resource address with a host")
            << request(QStringLiteral("qrc://fixtures/square.png"), 8, 8, 12);
        QTest::addRow("zero pixel ratio")
            << request(QStringLiteral("qrc:/fixtures/square.png"), 8, 8, 12, 40, 0, 0);
        QTest::addRow("rotation not a number")
            << QString(fine).replace(QStringLiteral("rotation=0"), QStringLiteral("rotation=x"));
    }

    void refusesUnusableRequests()
    {
        QFETCH(QString, id);
        expectRefused(id, requestGlow, "^glow image");
    }

    // The title bar's glows are kept by the build (prepare-interface-images) and served as
    // kept: the very pixels the blur makes, at the pixel ratios kept. Another ratio is blurred
    // when asked for, with the same result as ever.
    void titleBarGlowsAreKeptAsComputed_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("radius");
        QTest::addColumn<double>("dpr");
        QTest::addColumn<bool>("kept");
        const struct
        {
            const char *icon;
            int radius;
        } buttons[] = {{"logo.png", 40}, {"minimize.png", 12}, {"close.png", 18}};
        for (const auto &button : buttons) {
            // Three buttons at three ratios make nine rows. Comparing with 1.5 directly is exact,
            // since the value comes from the same literal and has an exact binary form.
            for (double dpr : {1.0, 2.0, 1.5})
                QTest::addRow("%s at %g", button.icon, dpr)
                    << QString::fromLatin1(button.icon) << button.radius << dpr << (dpr != 1.5);
        }
    }

    void titleBarGlowsAreKeptAsComputed()
    {
        QFETCH(QString, icon);
        QFETCH(int, radius);
        QFETCH(double, dpr);
        QFETCH(bool, kept);
        // As SmallIconButton.qml writes it for the title bar (Header.qml).
        const QString id = QStringLiteral("icon?source=%1&width=48&height=20&rotation=0"
                                          "&radius=%2&samples=40&dpr=%3")
                               .arg(QString::fromLatin1(
                                        QUrl::toPercentEncoding(QStringLiteral("qrc:/img/") + icon)),
                                    QString::number(radius), QString::number(dpr));
        // Checked apart from the pixels, because a glow blurred on request has the same pixels as
        // a kept one. Without this line the test would still pass if the build kept nothing, or
        // kept it under a name that the documents' request does not lead to.
        QCOMPARE(QFile::exists(storedGlowPath(id)), kept);
        QSize size;
        const QImage served = requestGlow(id, &size);
        // The same work by direct calls, with radius and samples scaled to device pixels first:
        // close.png at 1.5 is blurred with radius 27 and 60 samples.
        const QImage computed =
            glow::blurAlpha(glow::drawIcon(QImage(QStringLiteral(":/img/") + icon), 48, 20, 0, dpr),
                            radius * dpr, int(40 * dpr));
        // Without this, two null images would agree in every comparison that follows.
        QVERIFY(!computed.isNull());
        QCOMPARE(served.format(), computed.format());
        QCOMPARE(served.size(), computed.size());
        // Comparing two QImages with == does not look at their pixel ratio, so it needs a check of
        // its own.
        QCOMPARE(served.devicePixelRatio(), dpr);
        QVERIFY(served.convertToFormat(QImage::Format_ARGB32_Premultiplied) == computed);
    }

    // The background pictures at each window width: kept by the build as the very pixels the
    // original decodes and scales to at that width, the first one uncompressed and served where
    // it lies (no copy), the others unpacked when asked for. A width the build did not keep is
    // decoded and scaled as the Image item would.
    void picturesAreKeptAsDecoded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<bool>("inPlace");
        for (const char *name : {"img1.jpg", "img2.png", "img3.jpg"}) {
            for (int width : {650, 800, 950, 700, 2100}) {
                // 700 and 2100 stand for the widths the build did not keep, one between the kept
                // ones and one above them.
                const bool kept = width == 650 || width == 800 || width == 950;
                QTest::addRow("%s at %d", name, width)
                    << QString::fromLatin1(name) << width << kept
                    << (kept && qstrcmp(name, "img1.jpg") == 0);
            }
        }
    }

    void picturesAreKeptAsDecoded()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(bool, kept);
        QFETCH(bool, inPlace);
        // A QResource is valid only if its path exists among the compiled-in resources, which
        // shows whether this row really takes the kept route. The pixels cannot tell, as both
        // routes must give the same.
        const QResource resource(picture::keptPath(name, width));
        QCOMPARE(resource.isValid(), kept);
        // Only uncompressed data can be shown where it lies; compressed data has to be unpacked
        // into memory of its own first.
        if (kept)
            QCOMPARE(resource.compressionAlgorithm() == QResource::NoCompression, inPlace);

        PictureImageProvider provider;
        QSize size;
        const QImage served =
            provider.requestImage(QStringLiteral("img/") + name + QStringLiteral("?width=")
                                      + QString::number(width), &size,
                                  QSize());
        // The reader is asked to scale while it decodes. Decoding in full and scaling afterwards
        // can give other pixels, notably for JPEG, and the comparison below is exact.
        QImageReader reader(QStringLiteral(":/img/") + name);
        const QSize original = reader.size();
        QImage expected;
        // Pictures are only ever made smaller. An original of, say, 1900 x 1000 asked for at 950
        // has a ratio of 0.5 and becomes 950 x 500, while a width at or above the original's
        // leaves it at its own size.
        if (width < original.width()) {
            const double ratio = double(width) / original.width();
            reader.setScaledSize(
                QSize(qRound(original.width() * ratio), qRound(original.height() * ratio)));
        }
        QVERIFY(reader.read(&expected));
        QCOMPARE(size, expected.size());
        QCOMPARE(served.format(), QImage::Format_RGB32);
        QCOMPARE(served.format(), expected.format());
        QVERIFY(served == expected);
        // Equal addresses prove that nothing was copied: the image's first pixel is the byte after
        // the 16 byte header in the resource. constBits() is needed here, as bits() could make the
        // image take a copy of its own.
        if (inPlace)
            QCOMPARE(static_cast<const void *>(served.constBits()),
                     static_cast<const void *>(resource.data() + 16));
    }

    void pictureRefusesUnusableRequests_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addRow("no width") << QStringLiteral("img/img1.jpg");
        QTest::addRow("width not a number") << QStringLiteral("img/img1.jpg?width=wide");
        QTest::addRow("width zero") << QStringLiteral("img/img1.jpg?width=0");
        QTest::addRow("width beyond any window") << QStringLiteral("img/img1.jpg?width=100000");
        QTest::addRow("not under img/") << QStringLiteral("img1.jpg?width=950");
        QTest::addRow("outside the pictures") << QStringLiteral("img/../Qml/main.qml?width=950");
        // The kept copies lie in a folder below the pictures and must not be reachable as pictures
        // themselves, even with a width that is otherwise allowed.
        QTest::addRow("below the pictures") << QStringLiteral("img/kept/img1.jpg-950.rgb32?width=950");
        QTest::addRow("no such picture") << QStringLiteral("img/img9.jpg?width=950");
        QTest::addRow("no name") << QStringLiteral("img/?width=950");
    }

    void pictureRefusesUnusableRequests()
    {
        QFETCH(QString, id);
        PictureImageProvider provider;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^picture ")));
        QSize size(1, 1);
        QVERIFY(provider.requestImage(id, &size, QSize()).isNull());
        // Sharper than a check for an invalid size: the provider must put back exactly the default
        // QSize, whatever the caller passed in.
        QCOMPARE(size, QSize());
    }

    // A kept picture whose bytes are not what their header announces is not served as one.
    void damagedKeptPictureIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The good bytes come from the writer itself, so the "whole" row tests writing and reading
        // together and the other rows differ from it in one respect each.
        QBuffer good;
        good.open(QIODevice::WriteOnly);
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(picture::writeKept(image, &good));
        QTest::addRow("whole") << good.data();
        QTest::addRow("cut short") << good.data().left(good.data().size() - 1);
        // One surplus byte is refused just as one missing byte is, so the length has to match the
        // header exactly.
        QTest::addRow("longer") << good.data() + QByteArray(1, 0);
        // Writing to the copy detaches it from the buffer's data, so the good bytes stay as they
        // were.
        QByteArray wrongMagic = good.data();
        wrongMagic[0] = 'X';
        QTest::addRow("not the kept form") << wrongMagic;
        QTest::addRow("header alone") << good.data().left(16);
        QTest::addRow("empty") << QByteArray();
    }

    void damagedKeptPictureIsRefused()
    {
        QFETCH(QByteArray, bytes);
        const QImage image = picture::fromKept(reinterpret_cast<const uchar *>(bytes.constData()),
                                               bytes.size(), false);
        // The tag is compared with a QByteArray so that the characters count; comparing two plain
        // char pointers would compare addresses. Only the "whole" row may give an image.
        QCOMPARE(image.isNull(), QTest::currentDataTag() != QByteArray("whole"));
        if (!image.isNull()) {
            QCOMPARE(image.size(), QSize(3, 2));
            // The bottom right pixel is the last one in the data, so a wrong offset or row length
            // is likely to show here first.
            QCOMPARE(image.pixel(2, 1), QColor(Qt::red).rgb());
        }
    }

    // The request as the documents write it (encodeURIComponent), through the engine's own URL
    // handling, for a resource whose name needs every bit of that encoding.
    void servesTheDocumentsRequests_data()
    {
        QTest::addColumn<QByteArray>("source"); // the Image's source binding, after the icon
        QTest::addColumn<QSizeF>("size");

        // Runs as JavaScript inside the component. The odd name holds a space, an ampersand and a
        // percent sign: left bare, the ampersand would end the source parameter early and the
        // percent sign would look like the start of an escape.
        QTest::addRow("glow") << QByteArray("\"image://glow/icon?source=\" + encodeURIComponent(icon)"
                                            " + \"&width=8&height=8&rotation=0&radius=18"
                                            "&samples=40&dpr=1\"")
                              << QSizeF(8 + 2 * 18, 8 + 2 * 18);
        QTest::addRow("tint") << QByteArray("\"image://tint/icon?source=\" + encodeURIComponent(icon)"
                                            " + \"&width=8&height=8&color=\""
                                            " + encodeURIComponent(\"#ff0000\") + \"&dpr=1\"")
                              << QSizeF(8, 8);
    }

    void servesTheDocumentsRequests()
    {
        QFETCH(QByteArray, source);
        QFETCH(QSizeF, size);
        QQmlEngine engine;
        installInterfaceImages(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick 2.7\n"
                          "Image {\n"
                          "    property string icon: \"qrc:/fixtures/odd name & 100%.png\"\n"
                          "    source: " + source + "\n"
                          "}\n",
                          QUrl(QStringLiteral("file:///image-request.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // create() hands the object to the caller. Being declared after the engine, the pointer
        // deletes the image first, while the engine still exists.
        QScopedPointer<QObject> image(component.create());
        QVERIFY(image);
        // Polls while the event loop runs, so the test also holds if the image arrives later than
        // create() returns.
        QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
        QCOMPARE(image->property("implicitWidth").toReal(), size.width());
        QCOMPARE(image->property("implicitHeight").toReal(), size.height());
    }
};

QTEST_MAIN(GlowImageTest)

#include "tst_glowimage.moc"
