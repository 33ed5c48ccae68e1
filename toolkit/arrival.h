#pragma once

#include <functional>

class QWidget;

// Runs the action once, when a window just asked onto the screen reaches it: the window
// manager has mapped it and it is exposed. Only then does the window manager's own stacking
// of the new window lie behind us. At once if the window is already there.
void onArrival(QWidget *window, std::function<void()> action);
