/*
 * Paints the program's two raster pictures with QPainter: a splash image for the startup window
 * and a small icon. Each function creates its own image and painter, paints back to front so later
 * shapes cover earlier ones, and returns the image by value; neither keeps state between calls.
 * The splash is antialiased and uses free colours, while the icon stays unsmoothed and takes every
 * colour from the shared sixteen-colour table.
 */
#include "tools/program_pictures.h"

#include "tools/sixteen_colours.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace
{

// The court motif, flight path, paddles and title below are all placed in these pixel coordinates.
constexpr int SplashWidth = 449;
constexpr int SplashHeight = 129;
// Where the splash window puts its "OK" button.
constexpr QRect ButtonPlace(344, 88, 89, 25);

// Both splash text sizes start from this bold face; the subtitle turns boldness off afterwards.
QFont titleFont(int pixelSize)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

// The shadow is drawn first, offset by (3, 4) and flattened to 0.8 of the height, so the ball
// painted over it seems to float; the shine's focus sits up and left of the centre.
void paintBall(QPainter &painter, QPointF centre, double radius)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 70));
    painter.drawEllipse(centre + QPointF(3, 4), radius, radius * 0.8);
    QRadialGradient shine(centre - QPointF(radius / 3, radius / 3), radius * 1.3);
    shine.setColorAt(0.0, Qt::white);
    shine.setColorAt(1.0, QColor(190, 196, 204));
    painter.setBrush(shine);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawEllipse(centre, radius, radius);
}

// The gradient runs across the paddle's width only, light on the left and dark on the right, so it
// reads as a round bar.
void paintPaddle(QPainter &painter, QRectF place, QColor colour)
{
    QLinearGradient roundness(place.topLeft(), place.topRight());
    roundness.setColorAt(0.0, colour.lighter(170));
    roundness.setColorAt(0.6, colour);
    roundness.setColorAt(1.0, colour.darker(180));
    painter.setPen(QPen(colour.darker(250), 1));
    painter.setBrush(roundness);
    painter.drawRoundedRect(place, 3, 3);
}

} // namespace

QImage drawSplash()
{
    // RGB32 has no alpha, so the background fill below must cover every pixel.
    QImage splash(SplashWidth, SplashHeight, QImage::Format_RGB32);
    QPainter painter(&splash);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient sky(0, 0, SplashWidth, SplashHeight);
    sky.setColorAt(0.0, QColor(22, 78, 40));
    sky.setColorAt(1.0, QColor(12, 44, 58));
    painter.fillRect(splash.rect(), sky);

    // A court seen from above, faintly, behind everything.
    const QPen courtPen(QColor(255, 255, 255, 38), 2);
    painter.setPen(courtPen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(8, 8, SplashWidth - 16, SplashHeight - 16));
    painter.drawLine(QPointF(SplashWidth / 2.0, 8), QPointF(SplashWidth / 2.0, SplashHeight - 8));
    painter.drawEllipse(QPointF(SplashWidth / 2.0, SplashHeight / 2.0), 34, 34);

    // The ball's flight between the two paddles.
    QPainterPath flight;
    flight.moveTo(312, 70);
    // The curve ends at (398, 44), the centre of the ball drawn below, so the ball sits at the end
    // of its trail.
    flight.quadTo(352, 8, 398, 44);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 2, Qt::DashLine));
    painter.drawPath(flight);
    paintPaddle(painter, QRectF(296, 44, 11, 42), QColor(217, 69, 43));
    paintPaddle(painter, QRectF(412, 18, 11, 42), QColor(43, 99, 217));
    paintBall(painter, QPointF(398, 44), 8);

    // The name, with a drop shadow.
    const QFont font = titleFont(58);
    painter.setFont(font);
    // The shadow text lies three pixels right and four down from the gold text, which then covers
    // all but its lower right edge.
    painter.setPen(QColor(0, 0, 0, 120));
    painter.drawText(QPointF(27, 80), QStringLiteral("Kelvane"));
    // The gradient spans y 30 to 80, about the glyphs' height above the baseline at 76, so the
    // letters fade from pale to deep gold downwards.
    QLinearGradient gold(0, 30, 0, 80);
    gold.setColorAt(0.0, QColor(255, 244, 190));
    gold.setColorAt(1.0, QColor(240, 190, 60));
    painter.setPen(QPen(QBrush(gold), 1));
    painter.drawText(QPointF(24, 76), QStringLiteral("Kelvane"));

    QFont small = titleFont(12);
    small.setBold(false);
    painter.setFont(small);
    painter.setPen(QColor(210, 230, 215));
    painter.drawText(QPointF(28, 102), QStringLiteral("Q  Z   against   P  L"));

    // A calm panel for the button, so its caption stays readable.
    painter.setPen(QPen(QColor(255, 255, 255, 50), 1));
    painter.setBrush(QColor(0, 0, 0, 60));
    // The button's rectangle grown by 6 on every side: from (338, 82) to (439, 119).
    painter.drawRoundedRect(QRectF(ButtonPlace).adjusted(-6, -6, 6, 6), 5, 5);
    return splash;
}

QImage drawIcon()
{
    QImage icon(32, 32, QImage::Format_ARGB32);
    // Pixels outside the rounded court stay fully transparent.
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    // No smoothing: every pixel must be one of the sixteen colours.
    const auto colour = [](int index) { return QColor::fromRgb(SixteenColours[index]); };

    QPainterPath face;
    // With no antialiasing the rounded corners are cut on whole pixels rather than blended.
    face.addRoundedRect(QRectF(0, 0, 32, 32), 5, 5);
    painter.fillPath(face, colour(2)); // dark green court
    painter.fillRect(QRect(1, 1, 30, 1), colour(10));
    painter.fillRect(QRect(15, 3, 2, 26), colour(15)); // the net
    // Court-coloured 2 x 2 squares at y 5, 11, 17 and 23 cut the solid net strip into dashes.
    for (int y = 5; y < 28; y += 6)
        painter.fillRect(QRect(15, y, 2, 2), colour(2));
    painter.fillRect(QRect(4, 6, 4, 12), colour(9)); // left paddle
    // A one-pixel column on each paddle's left side gives it a lit edge.
    painter.fillRect(QRect(4, 6, 1, 12), colour(15));
    painter.fillRect(QRect(24, 14, 4, 12), colour(12)); // right paddle
    painter.fillRect(QRect(24, 14, 1, 12), colour(15));
    painter.setPen(colour(0));
    painter.setBrush(colour(15));
    painter.drawEllipse(QRect(18, 8, 5, 5)); // the ball
    return icon;
}
