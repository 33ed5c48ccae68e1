#pragma once

#include <QObject>

class QKeyEvent;

#include <bitset>

// Which keys are held, as seen by any window of the program whatever has the focus: a key is
// held from its press to its release. Held keys are let go when the program loses the focus,
// since their release goes to another program.
class KeyState : public QObject
{
    Q_OBJECT
public:
    // Installs the watcher on the application; call once the application exists.
    static KeyState &instance();

    bool isHeld(int virtualKey) const;
    void press(int virtualKey);
    void release(int virtualKey);
    void releaseAll();
    // Takes a key press or release as the program received it.
    void follow(const QKeyEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyState();
    std::bitset<256> m_held;
};

// Negative while the key is held, on the keyboard or on a game controller (as the controllers'
// last poll read them), as the game's tick expects.
short GetKeyState(int virtualKey);
