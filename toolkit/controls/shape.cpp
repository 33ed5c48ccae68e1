#include "toolkit/controls/shape.h"

#include <QPainter>

TShape::TShape(QWidget *parent) : TDrawnControl(parent) {}

void TShape::setShape(ShapeType shape)
{
    m_shape = shape;
    m_figure = QImage();
    refresh();
}

// The figure is drawn once into a picture of the control's size and then only copied: the
// ball is repainted on every match tick, and an anti-aliased circle costs far more to draw
// than to copy.
const QImage &TShape::figure()
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_figure.size() == pixels && m_figure.devicePixelRatioF() == ratio)
        return m_figure;
    m_figure = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_figure.setDevicePixelRatio(ratio);
    m_figure.fill(Qt::transparent);
    QPainter painter(&m_figure);
    painter.setRenderHint(QPainter::Antialiasing, m_shape == stCircle);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    // The outline runs along the inside of the control's edge.
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_shape == stCircle)
        painter.drawEllipse(outline);
    else
        painter.drawRect(outline);
    return m_figure;
}

void TShape::drawOn(QPainter &painter, const QRect &area)
{
    const qreal ratio = devicePixelRatioF();
    painter.drawImage(QRectF(area), figure(),
                      QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
}
