#pragma once

#include "toolkit/core/drawn_control.h"

#include <QImage>

// Shows a picture at its own size from the control's top-left corner, cut at the control's
// edges. Without a picture it draws nothing, so whatever lies behind shows through.
class TImage : public TDrawnControl
{
    Q_OBJECT
public:
    explicit TImage(QWidget *parent = nullptr);

    const QImage &picture() const { return m_picture; }
    // An empty picture clears the control.
    void setPicture(const QImage &picture);

    void drawOn(QPainter &painter, const QRect &area) override;
    // A picture that covers the whole control.
    bool isOpaque() const override;

private:
    QImage m_picture;
};
