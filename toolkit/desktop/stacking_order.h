#pragma once

#include <QList>

class QWidget;

// Sorts top-level windows from the bottom of the screen's stack to its top, as the window
// manager lists them. Windows it does not list, and every window off X11, keep their order
// and come first.
void sortByStacking(QList<QWidget *> &windows);
