#pragma once

#include <QImage>

// The splash picture, 449 x 129: the game's name, a court motif, and a quiet panel at the
// lower right where the window's "OK" button stands. Its bottom 4 rows are never on screen.
QImage drawSplash();

// The program icon, 32 x 32, drawn only in the sixteen colours it is stored in; the rounded
// corners are transparent.
QImage drawIcon();
