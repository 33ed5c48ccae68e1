/*
 * Runs an action once a widget's native window is first exposed, or at once if it has no native
 * window or is already exposed. The watch is parented to the window, so it is deleted with it.
 */
#include "toolkit/arrival.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace
{

class ArrivalWatch : public QObject
{
public:
    ArrivalWatch(QWindow *window, std::function<void()> action)
        : QObject(window), m_action(std::move(action))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWindow *>(watched);
        if (event->type() == QEvent::Expose && window->isExposed() && m_action) {
            window->removeEventFilter(this);
            // The filter is removed and the action moved out before it runs, so a later expose
            // cannot run it twice.
            const std::function<void()> action = std::move(m_action);
            m_action = nullptr;
            deleteLater();
            action();
        }
        return false;
    }

private:
    std::function<void()> m_action;
};

} // namespace

void onArrival(QWidget *window, std::function<void()> action)
{
    QWindow *native = window->windowHandle();
    if (!native || native->isExposed()) {
        action();
        return;
    }
    new ArrivalWatch(native, std::move(action));
}
