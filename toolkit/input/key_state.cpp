#include "toolkit/input/key_state.h"

#include "toolkit/input/game_controllers.h"
#include "toolkit/input/key_positions.h"
#include "toolkit/input/keyboard_layouts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

#include <algorithm>

namespace
{

bool isLetterOrDigit(int key)
{
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
}

// The physical key of an event: its key code, or for an event made without one (by a test or
// an input method) its Qt key, kept apart from the key codes.
quint32 physicalKeyOf(const QKeyEvent &event)
{
    constexpr quint32 WithoutKeyCode = 0x80000000u;
    return event.nativeScanCode() != 0 ? event.nativeScanCode()
                                       : WithoutKeyCode | static_cast<quint32>(event.key());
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

int KeyState::virtualKeyOf(const QKeyEvent &event)
{
    // Letters and digits have the same codes in Qt as virtual keys; Shift and Caps Lock do not
    // change them.
    const int key = event.key();
    if (isLetterOrDigit(key))
        return key;
    // Asked of the layout only for the keys in a letter's place: the keyboard map may have to
    // be read from the X server.
    const char usLetter = key_positions::usLetterAt(event.nativeScanCode());
    if (usLetter != 0 && layoutLettersOf(event) == LayoutLetters::Other)
        return usLetter;
    return -1;
}

bool KeyState::isHeld(int virtualKey) const
{
    return std::any_of(m_held.begin(), m_held.end(),
                       [virtualKey](const auto &held) { return held.second == virtualKey; });
}

void KeyState::releaseAll()
{
    m_held.clear();
}

bool KeyState::eventFilter(QObject *watched, QEvent *event)
{
    // Every key event passes through here once per receiving object; only the first
    // delivery, to a window, counts, but counting it twice does no harm either.
    if (!m_followsKeysAsTheyCome &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        follow(static_cast<QKeyEvent *>(event));
    return QObject::eventFilter(watched, event);
}

void KeyState::followAsItComes(const QKeyEvent *event)
{
    m_followsKeysAsTheyCome = true;
    if (m_pressesHeldBack && event->type() == QEvent::KeyPress)
        return;
    follow(event);
}

void KeyState::follow(const QKeyEvent *event)
{
    // X11 turns a held key into release/press pairs; those repeats are not releases.
    if (event->isAutoRepeat())
        return;
    const quint32 physicalKey = physicalKeyOf(*event);
    if (event->type() == QEvent::KeyPress) {
        if (const int virtualKey = virtualKeyOf(*event); virtualKey >= 0)
            m_held[physicalKey] = virtualKey;
    } else if (event->type() == QEvent::KeyRelease) {
        m_held.erase(physicalKey);
    }
}

short GetKeyState(int virtualKey)
{
    const bool isHeld =
        KeyState::instance().isHeld(virtualKey) || GameControllers::instance().isHeld(virtualKey);
    return isHeld ? static_cast<short>(0x8000 - 0x10000) : 0;
}
