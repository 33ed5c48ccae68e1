#pragma once

class QWidget;

// The program has one task-bar entry, its main window's. Marks a window about to be shown
// so that task bars leave it out. The window manager forgets the mark whenever the window is
// hidden, so it is set again before every showing. Does nothing off X11.
void keepOffTaskbar(QWidget *window);
