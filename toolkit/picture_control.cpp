#include "toolkit/picture_control.h"

#include <QPaintEvent>
#include <QPainter>

TImage::TImage(QWidget *parent) : QWidget(parent) {}

void TImage::setPicture(const QImage &picture)
{
    // Kept in the screen's own format so that every repaint is a plain copy.
    m_picture = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    update();
}

void TImage::paintEvent(QPaintEvent *event)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    const QRect area = event->rect() & m_picture.rect();
    painter.drawImage(area.topLeft(), m_picture, area);
}
