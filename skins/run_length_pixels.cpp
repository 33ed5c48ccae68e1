#include "skins/run_length_pixels.h"

namespace
{

// The second byte after a zero byte.
constexpr uchar EndOfRow = 0;
constexpr uchar EndOfPixels = 1;
constexpr uchar Move = 2; // by the next two bytes, right and up

} // namespace

bool runLengthPixelsWhole(const uchar *pixels, qint64 size, qint64 width, qint64 rows,
                          int bitsPerPixel)
{
    if (width <= 0 || rows <= 0)
        return false;
    qint64 at = 0;
    qint64 x = 0;
    qint64 row = 0; // counted from the bottom, as the pixels are stored
    const auto has = [&](qint64 bytes) { return size - at >= bytes; };
    while (row < rows) {
        if (!has(2))
            return false; // the file ends inside the pixels
        const uchar count = pixels[at];
        const uchar second = pixels[at + 1];
        at += 2;
        if (count > 0) { // a run of one colour, or for 4 bits of two alternating ones
            x += count;
            if (x > width)
                return false;
            continue;
        }
        switch (second) {
        case EndOfRow:
            x = 0;
            ++row;
            break;
        case EndOfPixels:
            return true;
        case Move:
            if (!has(2))
                return false;
            x += pixels[at];
            row += pixels[at + 1];
            at += 2;
            if (x > width || row >= rows)
                return false;
            break;
        default: { // an absolute stretch of `second` pixels, padded to a whole word
            const qint64 bytes = bitsPerPixel == 4 ? (second + 1) / 2 : second;
            x += second;
            if (x > width || !has(bytes))
                return false;
            at += (bytes + 1) / 2 * 2;
            if (at > size)
                at = size; // the padding of the very last stretch may be missing
            break;
        }
        }
    }
    return true; // every row ended; an end mark after them changes nothing
}
