#include "tools/skin_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cstdint>

namespace
{

constexpr int CourtWidth = 640;
constexpr int CourtHeight = 480;
constexpr int PaddleWidth = 17;
constexpr int PaddleHeight = 65;

// A fixed pseudo-random sequence, so every run draws the same pictures.
class Grain
{
public:
    int next(int spread)
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<int>(m_state % static_cast<uint32_t>(2 * spread + 1)) - spread;
    }

private:
    uint32_t m_state = 0x2545f491;
};

QRgb shifted(QRgb colour, int amount)
{
    const auto channel = [amount](int value) { return std::clamp(value + amount, 0, 255); };
    return qRgb(channel(qRed(colour)), channel(qGreen(colour)), channel(qBlue(colour)));
}

void paintSurface(QImage &court, const SkinLook &look)
{
    Grain grain;
    for (int y = 0; y < court.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(court.scanLine(y));
        for (int x = 0; x < court.width(); ++x) {
            const bool light = (x / look.stripeWidth) % 2 == 0;
            row[x] = shifted(light ? look.surfaceLight : look.surfaceDark, grain.next(5));
        }
    }
}

// Darker towards the corners, as if lit from above the centre.
void paintShading(QPainter &painter)
{
    QRadialGradient light(CourtWidth / 2.0, CourtHeight / 2.0, CourtWidth * 0.62);
    light.setColorAt(0.0, QColor(255, 255, 255, 28));
    light.setColorAt(0.55, QColor(0, 0, 0, 0));
    light.setColorAt(1.0, QColor(0, 0, 0, 110));
    painter.fillRect(0, 0, CourtWidth, CourtHeight, light);
}

QPainterPath courtLines()
{
    QPainterPath lines;
    lines.addRect(14, 14, CourtWidth - 28, CourtHeight - 28);
    lines.addEllipse(QPointF(CourtWidth / 2.0, CourtHeight / 2.0), 62, 62);
    // The areas in front of each goal line.
    lines.addRect(14, CourtHeight / 2.0 - 110, 90, 220);
    lines.addRect(CourtWidth - 14 - 90, CourtHeight / 2.0 - 110, 90, 220);
    lines.addEllipse(QPointF(CourtWidth / 2.0, CourtHeight / 2.0), 4, 4);
    return lines;
}

void paintLines(QPainter &painter, const SkinLook &look)
{
    const QColor colour = QColor::fromRgb(look.lineColour);
    const QPainterPath lines = courtLines();
    if (look.glowingLines) {
        for (int width = 14; width > 4; width -= 3) {
            QColor halo = colour;
            halo.setAlpha(22);
            painter.strokePath(lines, QPen(halo, width));
        }
    }
    // A faint shadow makes the paint sit on the surface.
    painter.strokePath(lines.translated(1.5, 1.5), QPen(QColor(0, 0, 0, 60), 3));
    painter.strokePath(lines, QPen(colour, 3));

    // The net across the middle: dashes with their shadow.
    const double middle = CourtWidth / 2.0;
    for (int y = 14; y < CourtHeight - 14; y += 16) {
        painter.fillRect(QRectF(middle - 1 + 3, y + 3, 4, 10), QColor(0, 0, 0, 70));
        painter.fillRect(QRectF(middle - 2, y, 4, 10), colour);
    }
}

} // namespace

QImage drawCourt(const SkinLook &look)
{
    QImage court(CourtWidth, CourtHeight, QImage::Format_RGB32);
    paintSurface(court, look);
    QPainter painter(&court);
    painter.setRenderHint(QPainter::Antialiasing);
    paintShading(painter);
    paintLines(painter, look);
    return court;
}

QImage drawPaddle(QRgb colour)
{
    QImage paddle(PaddleWidth, PaddleHeight, QImage::Format_RGB32);
    QPainter painter(&paddle);
    const QColor base = QColor::fromRgb(colour);

    // Lit from the upper left: a bright edge, the colour, then the shadowed side.
    QLinearGradient roundness(0, 0, PaddleWidth, 0);
    roundness.setColorAt(0.0, base.lighter(170));
    roundness.setColorAt(0.3, base.lighter(125));
    roundness.setColorAt(0.65, base);
    roundness.setColorAt(1.0, base.darker(190));
    painter.fillRect(paddle.rect(), roundness);

    // A darker grip in the middle, with ridges.
    const QColor grip = base.darker(140);
    painter.fillRect(QRect(1, 22, PaddleWidth - 2, 21), grip);
    for (int y = 24; y < 42; y += 4)
        painter.fillRect(QRect(2, y, PaddleWidth - 4, 1), base.darker(200));

    // Rounded ends: light on top, shade at the bottom.
    painter.fillRect(QRect(1, 1, PaddleWidth - 2, 2), QColor(255, 255, 255, 90));
    painter.fillRect(QRect(1, PaddleHeight - 3, PaddleWidth - 2, 2), QColor(0, 0, 0, 90));

    painter.setPen(base.darker(260));
    painter.drawRect(0, 0, PaddleWidth - 1, PaddleHeight - 1);
    return paddle;
}
