#pragma once

#include <chrono>
#include <functional>

// Lets the event loop run while the program waits for something (the end of a sound), with
// the windows repainting but taking no input: key presses, clicks and the window manager's
// resize and close requests are held back and delivered, in their order, once the wait is over.
// So no handler of the program runs meanwhile (the match timers are off while the game waits).
// Returns when isOver() says so or the deadline has passed, whichever comes first.
void waitWithInputHeld(const std::function<bool()> &isOver,
                       std::chrono::steady_clock::time_point deadline);
