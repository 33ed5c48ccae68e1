#pragma once

#include <QString>

// Start-up: creates the four windows in order, runs the event loop until the main window
// closes, and shows any error that reaches it. The executable's path gives the title.
void RunGame(const QString &executablePath);
