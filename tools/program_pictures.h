#pragma once

#include <QImage>

// The splash picture, 449 x 129: the game's name, a court motif, and a quiet panel at the
// lower right where the window's "OK" button stands. Its bottom 4 rows are never on screen.
QImage drawSplash();

// The program icon, 32 x 32, drawn only in the sixteen colours of the classic palette and with
// hard edges: every pixel is either one of those colours or, at the rounded corners, fully
// transparent.
QImage drawIcon();
