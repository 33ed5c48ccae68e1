#pragma once

#include <QObject>

#include <map>

class QKeyEvent;

// Which keys are held, as seen by any window of the program whatever has the focus: a key is
// held from its press to its release. Held keys are let go when the program loses the focus,
// since their release goes to another program.
//
// A letter key counts as the letter it writes where the layout writes Latin letters (AZERTY,
// QWERTZ, Dvorak), and as the US layout's letter in its place where it writes another script
// (Russian, Greek, Hebrew...). A key is let go by the release of the same physical key, so
// that a layout switched while it is held leaves nothing held.
class KeyState : public QObject
{
    Q_OBJECT
public:
    // Installs the watcher on the application; call once the application exists.
    static KeyState &instance();

    bool isHeld(int virtualKey) const;
    void releaseAll();
    // Takes a key press or release as the program received it.
    void follow(const QKeyEvent *event);
    // Takes a key press or release as it comes from the system, before anything in the program
    // can hold it back (KeyWatchingApplication). From the first one on, the keys are followed
    // there and no longer as the windows receive them, so that a copy that a screen reader's
    // bridge sends on later is not taken for a new press. A press that comes while input is
    // held back counts when it is delivered (see waitWithInputHeld).
    void followAsItComes(const QKeyEvent *event);
    // While input is held back, the presses that come count only once they are delivered.
    void setPressesHeldBack(bool held) { m_pressesHeldBack = held; }

    // The virtual key (a letter's or digit's upper-case code) that a key event stands for, or
    // -1 for none.
    static int virtualKeyOf(const QKeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyState();

    // The held keys: each physical key pressed, with the virtual key its press stood for.
    std::map<quint32, int> m_held;
    bool m_followsKeysAsTheyCome = false;
    bool m_pressesHeldBack = false;
};

// Negative while the key is held, on the keyboard or on a game controller (as the controllers'
// last poll read them), as the game's tick expects.
short GetKeyState(int virtualKey);
