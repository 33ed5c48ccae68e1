#include "toolkit/input_hold.h"

#include "toolkit/form.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>

#include <algorithm>
#include <array>
#include <memory>
#include <thread>
#include <vector>

namespace
{

// Input the platform delivers stays in its own queue while we pass ExcludeUserInputEvents; these
// are the kinds that may still reach a widget by another road (sent or posted by code).
constexpr std::array InputEvents{
    QEvent::KeyPress,
    QEvent::KeyRelease,
    QEvent::ShortcutOverride,
    QEvent::Shortcut,
    QEvent::MouseButtonPress,
    QEvent::MouseButtonRelease,
    QEvent::MouseButtonDblClick,
    QEvent::MouseMove,
    QEvent::Wheel,
    QEvent::ContextMenu,
    QEvent::TouchBegin,
    QEvent::TouchUpdate,
    QEvent::TouchEnd,
    QEvent::TouchCancel,
    QEvent::TabletPress,
    QEvent::TabletMove,
    QEvent::TabletRelease,
};

// The window manager's requests that would run a window's own handlers (OnResize, closing).
constexpr std::array WindowRequests{QEvent::Resize, QEvent::Close};

bool isOneOf(QEvent::Type type, const auto &types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Keeps back, while it exists, every event that would let the user or a handler act; on its
// end the kept events are posted again, in the order they came.
class EventHold : public QObject
{
public:
    EventHold() { QCoreApplication::instance()->installEventFilter(this); }
    ~EventHold() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        for (Held &held : m_held) {
            if (held.receiver)
                QCoreApplication::postEvent(held.receiver, held.event.release());
        }
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        const bool held =
            isOneOf(event->type(), InputEvents) ||
            (isOneOf(event->type(), WindowRequests) && qobject_cast<TForm *>(receiver));
        if (!held)
            return false;
        m_held.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
        // Refused for now: Qt would otherwise hide a window whose close event was taken.
        event->ignore();
        return true;
    }

private:
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    std::vector<Held> m_held;
};

} // namespace

void WaitWithInputHeld(const std::function<bool()> &isOver,
                       std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono_literals;
    const bool hasEventLoop = QCoreApplication::instance() != nullptr;
    std::unique_ptr<EventHold> hold;
    if (hasEventLoop)
        hold = std::make_unique<EventHold>();
    while (!isOver() && std::chrono::steady_clock::now() < deadline) {
        if (hasEventLoop)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        std::this_thread::sleep_for(2ms);
    }
}
