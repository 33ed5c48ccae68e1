#include "toolkit/desktop/window_group.h"

#include "toolkit/desktop/arrival.h"
#include "toolkit/desktop/stacking_order.h"

#include <QEvent>
#include <QWindowStateChangeEvent>

#include <utility>

void WindowGroup::add(QWidget *window)
{
    m_windows.append(window);
    if (window == mainWindow())
        window->installEventFilter(this);
}

quint64 WindowGroup::requestFront(QWidget *window)
{
    m_front = window;
    return ++m_requests;
}

bool WindowGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mainWindow() && event->type() == QEvent::WindowStateChange) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        const bool wasMinimised = change->oldState().testFlag(Qt::WindowMinimized);
        if (!wasMinimised && mainWindow()->isMinimized())
            leaveWithMainWindow();
        else if (wasMinimised && !mainWindow()->isMinimized())
            comeBackWithMainWindow();
    }
    return QObject::eventFilter(watched, event);
}

void WindowGroup::leaveWithMainWindow()
{
    QList<QWidget *> leaving{mainWindow()};
    for (QWidget *window : std::as_const(m_windows)) {
        // A window the user minimised by itself stays so.
        if (window && window != mainWindow() && window->isVisible() && !window->isMinimized())
            leaving.append(window);
    }
    sortByStacking(leaving);
    m_stackedWhenLeaving.clear();
    for (QWidget *window : std::as_const(leaving)) {
        m_stackedWhenLeaving.append(window);
        if (window != mainWindow())
            window->hide();
    }
}

void WindowGroup::comeBackWithMainWindow()
{
    const QList<QPointer<QWidget>> stacked = std::exchange(m_stackedWhenLeaving, {});
    if (stacked.size() < 2)
        return; // the main window went alone
    m_stackedComingBack = stacked;
    m_stillArriving = 0;
    for (const QPointer<QWidget> &window : stacked) {
        if (!window || window == mainWindow() || window->isVisible())
            continue;
        m_comingBack = window;
        window->show();
        m_comingBack = nullptr;
        ++m_stillArriving;
        onArrival(window, ArrivalSign::Exposed, [this] {
            if (--m_stillArriving == 0)
                restack();
        });
    }
}

// Once all are on the screen, the focus goes back to the main window, which the user
// restored (the window manager gave it to the last one shown, and bringing a window forward
// without the focus has it flagged as demanding attention), and the old order is set again
// from the bottom up.
void WindowGroup::restack()
{
    mainWindow()->activateWindow();
    for (const QPointer<QWidget> &window : std::exchange(m_stackedComingBack, {})) {
        if (window && window->isVisible())
            window->raise();
    }
}
