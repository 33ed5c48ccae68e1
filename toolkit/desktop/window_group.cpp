#include "toolkit/desktop/window_group.h"

#include "toolkit/desktop/arrival.h"
#include "toolkit/desktop/stacking_order.h"

#include <QEvent>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <utility>

WindowGroup::WindowGroup()
{
    m_restackWatch.setInterval(RestackLookInterval);
    connect(&m_restackWatch, &QTimer::timeout, this, &WindowGroup::lookAtRestacking);
    m_noteAgain.setSingleShot(true);
    m_noteAgain.setInterval(NoteAgainAfter);
    connect(&m_noteAgain, &QTimer::timeout, this, [this] {
        if (!mainWindow()->isMinimized())
            noteStacking();
    });
}

void WindowGroup::add(QWidget *window)
{
    m_windows.append(window);
    window->installEventFilter(this);
}

quint64 WindowGroup::requestFront(QWidget *window)
{
    m_front = window;
    return ++m_requests;
}

bool WindowGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && !mainWindow()->isMinimized()) {
        noteStacking();
        m_noteAgain.start();
    }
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

// A window manager may move the main window's frame as it minimises it (icewm puts it at the
// bottom), so the order the windows leave in is the one they stood in the last time the focus
// moved, which is when the user or the window manager restacks them.
void WindowGroup::noteStacking()
{
    QList<QWidget *> visible;
    for (QWidget *window : std::as_const(m_windows)) {
        if (window && window->isVisible())
            visible.append(window);
    }
    sortByStacking(visible);
    m_stackedAtLastFocus = QList<QPointer<QWidget>>(visible.begin(), visible.end());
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
    const auto place = [this](QWidget *window) { return m_stackedAtLastFocus.indexOf(window); };
    if (std::none_of(leaving.begin(), leaving.end(),
                     [&place](QWidget *window) { return place(window) < 0; }))
        std::stable_sort(leaving.begin(), leaving.end(),
                         [&place](QWidget *a, QWidget *b) { return place(a) < place(b); });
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

// Once all are on the screen, the focus goes back to the main window, which the user restored,
// and the old order is set again. A window manager may hand the focus on to a window it raises
// for us (xfwm4 does, with the raise): once the order stands, the focus is taken back.
void WindowGroup::restack()
{
    activateForUser(mainWindow());
    QList<QWidget *> bottomToTop;
    for (const QPointer<QWidget> &window : std::exchange(m_stackedComingBack, {})) {
        if (window && window->isVisible())
            bottomToTop.append(window);
    }
    stackInOrder(bottomToTop);
    m_restacked = QList<QPointer<QWidget>>(bottomToTop.begin(), bottomToTop.end());
    m_restackLooks = 0;
    m_restackWatch.start();
}

void WindowGroup::lookAtRestacking()
{
    QList<QWidget *> bottomToTop;
    for (const QPointer<QWidget> &window : std::as_const(m_restacked)) {
        if (window && window->isVisible())
            bottomToTop.append(window);
    }
    QList<QWidget *> stacked = bottomToTop;
    sortByStacking(stacked);
    if (stacked != bottomToTop && ++m_restackLooks < RestackLooks)
        return;
    m_restackWatch.stop();
    if (!mainWindow()->isMinimized() && !isActiveOnScreen(mainWindow()))
        focusWithoutRaising(mainWindow());
    // The focus went to the main window before the others were stacked around it.
    noteStacking();
    m_restacked.clear();
}
