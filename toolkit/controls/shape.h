#pragma once

#include "toolkit/core/drawn_control.h"

#include <QImage>

// A plain figure drawn on the window: a white disc with a one-pixel black outline.
class TShape : public TDrawnControl
{
    Q_OBJECT
    Q_PROPERTY(ShapeType shape READ shape WRITE setShape)
public:
    enum ShapeType { stRectangle, stCircle };
    Q_ENUM(ShapeType)

    explicit TShape(QWidget *parent = nullptr);

    ShapeType shape() const { return m_shape; }
    void setShape(ShapeType shape);

    void drawOn(QPainter &painter, const QRect &area) override;

private:
    const QImage &figure();

    ShapeType m_shape = stRectangle;
    QImage m_figure; // the figure at the control's size, drawn on first need
};
