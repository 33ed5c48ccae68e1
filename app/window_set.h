#pragma once

#include <QString>

class TApplication;

// Start-up: creates the four windows in order, runs the event loop until the main window
// closes, and shows any error that reaches it. The executable's path gives the title.
void runGame(const QString &executablePath);

// The two halves of start-up around the event loop, also used by the window tests.
// Creates Form1 to Form4 in that order; an error in a window's construction passes on.
void createWindowSet(TApplication &application);
// Destroys the windows, last created first, and clears their references.
void destroyWindowSet();
