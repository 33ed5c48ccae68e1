#pragma once

#include <functional>

class QWidget;

// What tells that a window just asked onto the screen has reached it, with the display
// server's own stacking of it behind us.
enum class ArrivalSign {
    // X11 window managers stack a window before they map it, so its first exposure is enough.
    Exposed,
    // A compositor (weston, mutter, natively and through Xwayland) stacks a window only once its
    // first picture reaches it, some 50 ms after the window is exposed, and activates it at that
    // moment: the window is exposed and active. A compositor that never activates it is taken to
    // have stacked it a while after its exposure.
    ExposedAndActive,
};

// Runs the action once, when the window has reached the screen as the sign tells. At once if it
// is already there.
void onArrival(QWidget *window, ArrivalSign sign, std::function<void()> action);
