#pragma once

// The first text a program measures has fontconfig read the system's whole font configuration,
// dozens of files, on the thread that measures it: for the game, the main window's first
// label, which then waits a good part of the start-up for it. Begun on a thread of its own at
// the program's start, the reading runs beside the making of the application object and its
// connection to the display.
void beginReadingFontConfiguration();
// Waits until that reading has ended, so that the first text finds the configuration read
// rather than reading it a second time alongside. Returns at once if it was never begun.
void awaitFontConfiguration();
