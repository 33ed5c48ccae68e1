#include "toolkit/controls/image.h"

#include <QPainter>

TImage::TImage(QWidget *parent) : TDrawnControl(parent) {}

void TImage::setPicture(const QImage &picture)
{
    // Kept in the screen's own format so that every repaint is a plain copy.
    m_picture = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    refresh();
}

bool TImage::isOpaque() const
{
    return !m_picture.isNull() && m_picture.rect().contains(rect());
}

void TImage::drawOn(QPainter &painter, const QRect &area)
{
    const QRect part = area & m_picture.rect();
    if (!part.isEmpty())
        painter.drawImage(part.topLeft(), m_picture, part);
}
