#pragma once

#include <QtGlobal>

// Whether the run-length encoded pixels of a picture (8 bits a pixel, or 4 bits a pixel in
// pairs) are whole: every run, absolute stretch and move stays inside its row and inside the
// picture, and the pixels end with their end mark, or after the last row, before the file ends.
// Qt's reader draws what it can of damaged ones and says nothing; a skin's picture must be
// whole, so they count as cut short. `pixels` holds the `size` bytes from their start to the
// end of the file.
bool runLengthPixelsWhole(const uchar *pixels, qint64 size, qint64 width, qint64 rows,
                          int bitsPerPixel);
