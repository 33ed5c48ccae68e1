/*
 * A widget painting a circle or a rectangle over its whole area, one-pixel black outline on white;
 * setShape switches the figure and repaints.
 */
#include "toolkit/shape_control.h"

#include <QPainter>

TShape::TShape(QWidget *parent) : QWidget(parent) {}

void TShape::setShape(ShapeType shape)
{
    m_shape = shape;
    update();
}

void TShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Only the circle is smoothed; the rectangle's straight edges stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, m_shape == stCircle);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    // The outline runs along the inside of the control's edge.
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_shape == stCircle)
        painter.drawEllipse(outline);
    else
        painter.drawRect(outline);
}
