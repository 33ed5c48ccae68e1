#include "toolkit/input/key_state.h"

#include "toolkit/input/game_controllers.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

namespace
{

// Letters and digits have the same codes in Qt as virtual keys; Shift and Caps Lock do not
// change them.
int virtualKeyOf(const QKeyEvent *event)
{
    const int key = event->key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    return -1;
}

} // namespace

KeyState::KeyState()
{
    QCoreApplication::instance()->installEventFilter(this);
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state != Qt::ApplicationActive)
                        releaseAll();
                });
    }
}

KeyState &KeyState::instance()
{
    static KeyState *state = new KeyState(); // lives as long as the application
    return *state;
}

bool KeyState::isHeld(int virtualKey) const
{
    return virtualKey >= 0 && virtualKey < static_cast<int>(m_held.size()) && m_held[virtualKey];
}

void KeyState::press(int virtualKey)
{
    if (virtualKey >= 0 && virtualKey < static_cast<int>(m_held.size()))
        m_held[virtualKey] = true;
}

void KeyState::release(int virtualKey)
{
    if (virtualKey >= 0 && virtualKey < static_cast<int>(m_held.size()))
        m_held[virtualKey] = false;
}

void KeyState::releaseAll()
{
    m_held.reset();
}

bool KeyState::eventFilter(QObject *watched, QEvent *event)
{
    // Every key event passes through here once per receiving object; only the first
    // delivery, to a window, counts, but counting it twice does no harm either.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        follow(static_cast<QKeyEvent *>(event));
    return QObject::eventFilter(watched, event);
}

void KeyState::follow(const QKeyEvent *event)
{
    // X11 turns a held key into release/press pairs; those repeats are not releases.
    if (event->isAutoRepeat())
        return;
    if (event->type() == QEvent::KeyPress)
        press(virtualKeyOf(event));
    else if (event->type() == QEvent::KeyRelease)
        release(virtualKeyOf(event));
}

short GetKeyState(int virtualKey)
{
    const bool isHeld =
        KeyState::instance().isHeld(virtualKey) || GameControllers::instance().isHeld(virtualKey);
    return isHeld ? static_cast<short>(0x8000 - 0x10000) : 0;
}
