#include "toolkit/core/input_hold.h"

#include "toolkit/core/form.h"
#include "toolkit/input/key_state.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <memory>
#include <thread>
#include <vector>

namespace
{

// Input that would let the user act: kept back while the program waits.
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

// Whether a modal box now keeps input from reaching the receiver, as it does for input that
// comes from the platform while the box is open.
bool isBlockedByModalBox(QObject *receiver)
{
    if (auto *widget = qobject_cast<QWidget *>(receiver)) {
        QWidget *modal = QApplication::activeModalWidget();
        return modal && modal != widget && !modal->isAncestorOf(widget);
    }
    if (auto *window = qobject_cast<QWindow *>(receiver)) {
        QWindow *modal = QGuiApplication::modalWindow();
        return modal && modal != window && !modal->isAncestorOf(window);
    }
    return false;
}

// An event kept back, delivered when its turn comes among the posted events: input only if no
// modal box has come up over its receiver meanwhile (the box that follows the end sound would
// otherwise see a click go to a button under it); the window manager's requests always, since
// a close request must not be lost.
class HeldEvent : public QObject
{
public:
    HeldEvent(QObject *receiver, QEvent *event) : m_receiver(receiver), m_event(event->clone()) {}

    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        const bool isInput = isOneOf(m_event->type(), InputEvents);
        if (m_receiver && !(isInput && isBlockedByModalBox(m_receiver))) {
            // A key counts from its delivery, also where the keys are followed as they come.
            if (m_event->type() == QEvent::KeyPress || m_event->type() == QEvent::KeyRelease)
                KeyState::instance().follow(static_cast<const QKeyEvent *>(m_event.get()));
            QCoreApplication::sendEvent(m_receiver, m_event.get());
        }
        deleteLater();
        return true;
    }

private:
    QPointer<QObject> m_receiver;
    std::unique_ptr<QEvent> m_event;
};

// Keeps back, while it exists, every event that would let the user or a handler act; on its
// end the kept events are posted again, in the order they came. The key state follows every
// release meanwhile: letting go of a key is the player's state, not a command, and a release
// kept back could otherwise be lost and leave the key held.
class EventHold : public QObject
{
public:
    EventHold()
    {
        QCoreApplication::instance()->installEventFilter(this);
        KeyState::instance().setPressesHeldBack(true);
    }
    ~EventHold() override
    {
        KeyState::instance().setPressesHeldBack(false);
        QCoreApplication::instance()->removeEventFilter(this);
        for (HeldEvent *held : m_held)
            held->post();
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        const bool held =
            isOneOf(event->type(), InputEvents) ||
            (isOneOf(event->type(), WindowRequests) && qobject_cast<TForm *>(receiver));
        if (!held)
            return false;
        if (event->type() == QEvent::KeyRelease)
            KeyState::instance().follow(static_cast<QKeyEvent *>(event));
        m_held.push_back(new HeldEvent(receiver, event));
        // Refused for now: Qt would otherwise hide a window whose close event was taken.
        event->ignore();
        return true;
    }

private:
    std::vector<HeldEvent *> m_held;
};

} // namespace

void waitWithInputHeld(const std::function<bool()> &isOver,
                       std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono_literals;
    const bool hasEventLoop = QCoreApplication::instance() != nullptr;
    std::unique_ptr<EventHold> hold;
    if (hasEventLoop)
        hold = std::make_unique<EventHold>();
    while (!isOver() && std::chrono::steady_clock::now() < deadline) {
        // Everything the platform delivers goes through the hold: a key release or a close
        // request left in the platform's queue would reach its window only once the box that
        // follows is up, and be dropped there.
        if (hasEventLoop)
            QCoreApplication::processEvents();
        std::this_thread::sleep_for(2ms);
    }
}
