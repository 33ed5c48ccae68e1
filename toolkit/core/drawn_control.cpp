/*
 * A control that paints itself as a normal widget until setDrawnByWindow is called. From then on
 * it is hidden from Qt and painted by its parent window through paintWindowArea. In that mode its
 * own shown flag stands in for Qt visibility, and setVisible, moveTo and refresh ask the parent to
 * repaint the control's rectangle instead. paintWindowArea fills the background only where no
 * opaque control covers it, then lets each shown control draw its part in child order.
 */
#include "toolkit/core/drawn_control.h"

#include "toolkit/core/accessibility.h"

#include <QPaintEvent>
#include <QPainter>

TDrawnControl::TDrawnControl(QWidget *parent) : QWidget(parent)
{
    installAccessibleInterfaces();
}

void TDrawnControl::setDrawnByWindow()
{
    // Without a parent there is no window to draw it; a second call changes nothing.
    if (m_isDrawnByWindow || !parentWidget())
        return;
    // The visibility it had as a widget becomes its shown flag before Qt hides it.
    m_isShown = !isHidden();
    m_isDrawnByWindow = true;
    QWidget::setVisible(false);
    refresh();
}

void TDrawnControl::setVisible(bool visible)
{
    if (!m_isDrawnByWindow) {
        QWidget::setVisible(visible);
        return;
    }
    if (visible == m_isShown)
        return;
    m_isShown = visible;
    refresh();
}

void TDrawnControl::moveTo(QPoint topLeft)
{
    if (topLeft == pos())
        return;
    if (!m_isDrawnByWindow) {
        move(topLeft);
        return;
    }
    const QRect before = geometry();
    move(topLeft);
    // One rectangle around both places: a step of the ball or a paddle overlaps its last place.
    if (m_isShown)
        parentWidget()->update(before.united(geometry()));
}

void TDrawnControl::refresh()
{
    if (m_isDrawnByWindow)
        parentWidget()->update(geometry());
    else
        update();
}

void TDrawnControl::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    drawOn(painter, event->rect());
}

void paintWindowArea(QWidget &window, const QRegion &area)
{
    QList<TDrawnControl *> controls; // in their stacking order, the bottom one first
    QRegion background = area;
    for (QObject *child : window.children()) {
        auto *control = qobject_cast<TDrawnControl *>(child);
        if (!control || !control->isDrawnByWindow() || !control->isShown() ||
            !area.intersects(control->geometry()))
            continue;
        controls << control;
        if (control->isOpaque())
            background -= control->geometry();
    }
    QPainter painter(&window);
    const QBrush brush = window.palette().brush(window.backgroundRole());
    for (const QRect &rect : background)
        painter.fillRect(rect, brush);
    const QRect bounds = area.boundingRect();
    for (TDrawnControl *control : controls) {
        const QPoint at = control->pos();
        painter.translate(at);
        // The area is passed in the control's own coordinates; it is cut from the region's
        // bounding rectangle, so it can exceed the region itself.
        control->drawOn(painter, (bounds & control->geometry()).translated(-at));
        painter.translate(-at);
    }
}
