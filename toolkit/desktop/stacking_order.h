#pragma once

#include <QList>

class QWidget;

// Sorts top-level windows from the bottom of the screen's stack to its top, as the X server
// stacks their frames. Windows not on the screen, and every window off X11, keep their order
// and come first.
void sortByStacking(QList<QWidget *> &windows);

// Stacks the windows in this order, bottom to top, around the topmost, which stays where it is:
// each of the others goes right below the one after it. Asked as a pager asks on the user's
// behalf, which window managers carry out as it is where they hold back a program's own raise
// (fluxbox ignores it, icewm flags the window as demanding attention instead); fluxbox takes
// every such request as one to stack the window below the other, which this is. Where the
// window manager takes no such request (xfwm4), and off X11, the windows are raised in turn
// from the bottom.
void stackInOrder(const QList<QWidget *> &bottomToTop);

// Gives the window the focus, bringing it forward, for the user who asked for it (a restore
// from the task bar): as a pager asks, so that no window manager holds the request back or
// turns it into a demand for attention. Off X11, Qt's own activation.
void activateForUser(QWidget *window);

// Gives the window the focus and leaves the stacking as it is: xfwm4 hands the focus to a
// window raised by its program. Does nothing off X11.
void focusWithoutRaising(QWidget *window);

// The window manager names the window as the active one. False off X11.
bool isActiveOnScreen(QWidget *window);
