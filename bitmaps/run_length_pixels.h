#pragma once

#include <QtGlobal>

#include <optional>
#include <vector>

// A picture of run-length encoded pixels: 8 bits a pixel, or 4 bits a pixel in pairs.
struct RunLengthPicture {
    qint64 width = 0;
    qint64 rows = 0;
    int bitsPerPixel = 8;
    bool topRowFirst = false; // else the bottom row is stored first, as is usual
};

// Decodes the pixels, `size` bytes from their start to the end of the file, into the colour
// codes of the picture's top-left `shownWidth` x `shownHeight` part, top row first; pixels
// that the codes skip, or that follow an early end mark, are colour 0. Nothing when the pixels
// are not whole: a run, absolute stretch or move that leaves its row or the picture, or a
// file that ends inside the pixels before their end mark or their last row. Qt's reader draws
// what it can of such pixels and says nothing; a skin's picture must be whole.
std::optional<std::vector<uchar>> decodeRunLengthPixels(const uchar *pixels, qint64 size,
                                                        const RunLengthPicture &picture,
                                                        qint64 shownWidth, qint64 shownHeight);
