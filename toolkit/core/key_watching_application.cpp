#include "toolkit/core/key_watching_application.h"

#include "toolkit/input/key_state.h"

#include <QKeyEvent>

KeyWatchingApplication::KeyWatchingApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool KeyWatchingApplication::notify(QObject *receiver, QEvent *event)
{
    // From the system, not a copy sent on later by the program or the bridge.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        event->spontaneous())
        KeyState::instance().followAsItComes(static_cast<QKeyEvent *>(event));
    return QApplication::notify(receiver, event);
}
