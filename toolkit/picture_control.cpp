#include "toolkit/picture_control.h"

#include <QPaintEvent>
#include <QPainter>

TImage::TImage(QWidget *parent) : QWidget(parent) {}

void TImage::setPicture(const QImage &picture)
{
    // Kept in the screen's own format so that every repaint is a plain copy.
    m_picture = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    markOpaqueWhenCovered();
    update();
}

void TImage::resizeEvent(QResizeEvent *event)
{
    markOpaqueWhenCovered();
    QWidget::resizeEvent(event);
}

// A picture that covers the whole control hides what lies behind it, so that need not be
// painted first: a paddle or the field repaints without the window's background beneath.
void TImage::markOpaqueWhenCovered()
{
    setAttribute(Qt::WA_OpaquePaintEvent, m_picture.rect().contains(rect()));
}

void TImage::paintEvent(QPaintEvent *event)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    const QRect area = event->rect() & m_picture.rect();
    painter.drawImage(area.topLeft(), m_picture, area);
}
