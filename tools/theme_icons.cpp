#include "tools/theme_icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace
{

// The program icon's drawing is 32 units wide; these are its places in units.
constexpr double GridUnits = 32;
constexpr double CornerRadius = 5;
struct UnitRect {
    double x, y, width, height;
};
constexpr UnitRect LeftPaddle{4, 6, 4, 12};
constexpr UnitRect RightPaddle{24, 14, 4, 12};
constexpr UnitRect Ball{18, 8, 5, 5};
// The net's dashes, top to bottom.
constexpr UnitRect NetDashes[] = {
    {15, 3, 2, 2}, {15, 7, 2, 4}, {15, 13, 2, 4}, {15, 19, 2, 4}, {15, 25, 2, 4}};

const QColor CourtTop(34, 146, 58);
const QColor CourtBottom(10, 100, 36);
const QColor CourtEdge(6, 70, 24);
const QColor Highlight(92, 240, 104);
const QColor LeftColour(232, 44, 30);
const QColor RightColour(36, 84, 230);

// Draws on whole pixels: unit edges are rounded to the nearest pixel edge, and nothing is
// ever narrower than one pixel.
class PixelGrid
{
public:
    explicit PixelGrid(int size) : m_scale(size / GridUnits) {}

    int edge(double units) const { return static_cast<int>(std::lround(units * m_scale)); }
    double scale() const { return m_scale; }

    QRect rect(const UnitRect &unit) const
    {
        const int left = edge(unit.x);
        const int top = edge(unit.y);
        const int right = std::max(edge(unit.x + unit.width), left + 1);
        const int bottom = std::max(edge(unit.y + unit.height), top + 1);
        return QRect(left, top, right - left, bottom - top);
    }

private:
    double m_scale;
};

void paintCourt(QPainter &painter, int size, const PixelGrid &grid)
{
    QPainterPath face;
    face.addRoundedRect(QRectF(0, 0, size, size), CornerRadius * grid.scale(),
                        CornerRadius * grid.scale());
    QLinearGradient surface(0, 0, 0, size);
    surface.setColorAt(0.0, CourtTop);
    surface.setColorAt(1.0, CourtBottom);
    painter.fillPath(face, surface);
    if (size >= 48) {
        // A dark rim keeps the court apart from a light background.
        const double rim = std::max(1.0, grid.scale() / 2);
        painter.setPen(QPen(CourtEdge, rim));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rim / 2, rim / 2, size - rim, size - rim),
                                CornerRadius * grid.scale() - rim / 2,
                                CornerRadius * grid.scale() - rim / 2);
    }
    // The light along the top edge, one unit down and one unit thick.
    const int top = grid.edge(1);
    const int thickness = std::max(1, grid.edge(2) - top);
    const int inset = grid.edge(CornerRadius) / 2 + 1;
    painter.fillRect(QRect(inset, top, size - 2 * inset, thickness), Highlight);
}

// The net's place across the court: an even width, so that it stands exactly in the middle.
QRect netColumn(int size, const PixelGrid &grid)
{
    const int width = std::max(2, 2 * static_cast<int>(std::lround(grid.scale())));
    return QRect((size - width) / 2, 0, width, size);
}

void paintNet(QPainter &painter, int size, const PixelGrid &grid)
{
    const int left = netColumn(size, grid).left();
    const int width = netColumn(size, grid).width();
    for (const UnitRect &dash : NetDashes) {
        const QRect place = grid.rect(dash);
        painter.fillRect(QRect(left, place.top(), width, place.height()), Qt::white);
    }
}

void paintPaddle(QPainter &painter, int size, const PixelGrid &grid, const UnitRect &unit,
                 const QColor &colour)
{
    const QRect place = grid.rect(unit);
    if (size < 32) {
        painter.fillRect(place, colour); // too narrow for a lit edge
        return;
    }
    if (size < 48) {
        painter.fillRect(place, colour);
        painter.fillRect(QRect(place.topLeft(), QSize(grid.edge(1), place.height())), Qt::white);
        return;
    }
    // Shaded like a round bar, lit from the left as the small icon's white edge suggests.
    QLinearGradient roundness(place.left(), 0, place.right() + 1, 0);
    roundness.setColorAt(0.0, Qt::white);
    roundness.setColorAt(0.3, colour.lighter(130));
    roundness.setColorAt(0.7, colour);
    roundness.setColorAt(1.0, colour.darker(160));
    painter.fillRect(place, roundness);
    const int rim = std::max(1, grid.edge(1) / 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour.darker(250));
    painter.drawRect(QRect(place.left(), place.bottom() + 1 - rim, place.width(), rim));
    painter.drawRect(QRect(place.right() + 1 - rim, place.top(), rim, place.height()));
}

void paintBall(QPainter &painter, int size, const PixelGrid &grid)
{
    QRect place = grid.rect(Ball);
    // At the smallest sizes rounding would let the ball touch the net and melt into it.
    place.moveLeft(std::max(place.left(), netColumn(size, grid).right() + 2));
    if (size < 48) {
        // Hard pixels, as in the program icon.
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        if (size < 32)
            painter.fillRect(place, Qt::white); // three pixels leave no room for an outline
        else
            painter.drawEllipse(place);
        return;
    }
    const QRectF ball(place);
    const QPointF centre = ball.center();
    const double radius = ball.width() / 2;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 80));
    painter.drawEllipse(centre + QPointF(radius / 4, radius / 3), radius, radius * 0.85);
    QRadialGradient shine(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    shine.setColorAt(0.0, Qt::white);
    shine.setColorAt(1.0, QColor(176, 184, 194));
    painter.setBrush(shine);
    painter.setPen(QPen(Qt::black, std::max(1.0, grid.scale() * 0.6)));
    painter.drawEllipse(centre, radius, radius);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

} // namespace

QImage drawThemeIcon(int size)
{
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    const PixelGrid grid(size);
    QPainter painter(&icon);
    // Only the court's rounded outline is smoothed at every size; straight edges lie on pixels.
    painter.setRenderHint(QPainter::Antialiasing);
    paintCourt(painter, size, grid);
    painter.setRenderHint(QPainter::Antialiasing, false);
    paintNet(painter, size, grid);
    paintPaddle(painter, size, grid, LeftPaddle, LeftColour);
    paintPaddle(painter, size, grid, RightPaddle, RightColour);
    paintBall(painter, size, grid);
    return icon;
}
