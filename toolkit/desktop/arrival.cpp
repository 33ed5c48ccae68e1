/*
 * Runs an action once a window has reached the screen: onArrival runs it at once when the widget
 * has no native window or is already there, and otherwise leaves an ArrivalWatch on the native
 * window. The watch looks again at every exposure and every change of the focus window. A window
 * exposed but not yet active starts a one-second timer that also counts as arrival. Arriving
 * disarms all of these and schedules the watch's deletion before the action runs.
 */
#include "toolkit/desktop/arrival.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>

namespace
{

using namespace std::chrono_literals;

// Long past the 50 to 60 ms a compositor takes to stack a window it has exposed.
constexpr auto NeverActiveWait = 1s;

bool hasArrived(const QWindow *window, ArrivalSign sign)
{
    return window->isExposed() && (sign == ArrivalSign::Exposed || window->isActive());
}

class ArrivalWatch : public QObject
{
public:
    ArrivalWatch(QWindow *window, ArrivalSign sign, std::function<void()> action)
        : QObject(window), m_window(window), m_sign(sign), m_action(std::move(action))
    {
        window->installEventFilter(this);
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &ArrivalWatch::look);
        m_neverActive.setSingleShot(true);
        m_neverActive.setInterval(NeverActiveWait);
        connect(&m_neverActive, &QTimer::timeout, this, &ArrivalWatch::arrive);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Expose)
            look();
        return false;
    }

private:
    void look()
    {
        if (hasArrived(m_window, m_sign)) {
            arrive();
        } else if (m_window->isExposed() && !m_neverActive.isActive()) {
            m_neverActive.start();
        }
    }

    void arrive()
    {
        // A second call, from the timer or a late event, finds the action gone and does nothing.
        if (!m_action)
            return;
        m_window->removeEventFilter(this);
        m_neverActive.stop();
        disconnect(qGuiApp, nullptr, this, nullptr);
        const std::function<void()> action = std::move(m_action);
        m_action = nullptr;
        deleteLater();
        action();
    }

    QWindow *m_window;
    ArrivalSign m_sign;
    std::function<void()> m_action;
    QTimer m_neverActive;
};

} // namespace

void onArrival(QWidget *window, ArrivalSign sign, std::function<void()> action)
{
    QWindow *native = window->windowHandle();
    if (!native || hasArrived(native, sign)) {
        action();
        return;
    }
    new ArrivalWatch(native, sign, std::move(action));
}
