#include "bitmaps/run_length_pixels.h"

#include <algorithm>

namespace
{

// The second byte after a zero byte.
constexpr uchar EndOfRow = 0;
constexpr uchar EndOfPixels = 1;
constexpr uchar Move = 2; // by the next two bytes, right and up

// The code of the pixel `index` of a run or stretch: a byte each, or for 4 bits the high
// half of a byte, then its low half.
uchar codeAt(const uchar *bytes, qint64 index, int bitsPerPixel)
{
    if (bitsPerPixel == 8)
        return bytes[index];
    const uchar pair = bytes[index / 2];
    return index % 2 == 0 ? pair >> 4 : pair & 0x0f;
}

} // namespace

std::optional<std::vector<uchar>> decodeRunLengthPixels(const uchar *pixels, qint64 size,
                                                        const RunLengthPicture &picture,
                                                        qint64 shownWidth, qint64 shownHeight)
{
    if (picture.width <= 0 || picture.rows <= 0)
        return std::nullopt;
    std::vector<uchar> codes(static_cast<std::size_t>(shownWidth * shownHeight), 0);
    qint64 at = 0;
    qint64 x = 0;
    qint64 row = 0; // as stored
    // The shown codes of the row being decoded, or none where the row is not shown.
    uchar *shownRow = nullptr;
    const auto enterRow = [&] {
        const qint64 y = picture.topRowFirst ? row : picture.rows - 1 - row;
        shownRow = y >= 0 && y < shownHeight ? codes.data() + y * shownWidth : nullptr;
    };
    // Puts `count` pixels from x on, whose codes `code` gives, where they are shown.
    const auto put = [&](qint64 count, auto code) {
        if (!shownRow)
            return;
        const qint64 end = std::min(x + count, shownWidth);
        for (qint64 i = 0; x + i < end; ++i)
            shownRow[x + i] = code(i);
    };
    const auto has = [&](qint64 bytes) { return size - at >= bytes; };
    const int bits = picture.bitsPerPixel;
    enterRow();
    while (row < picture.rows) {
        if (!has(2))
            return std::nullopt; // the file ends inside the pixels
        const uchar count = pixels[at];
        const uchar second = pixels[at + 1];
        at += 2;
        if (count > 0) { // a run of one colour, or for 4 bits of two alternating ones
            if (x + count > picture.width)
                return std::nullopt;
            const uchar pair[2] = {second, second};
            put(count, [&](qint64 i) { return codeAt(pair, i % 2, bits); });
            x += count;
            continue;
        }
        switch (second) {
        case EndOfRow:
            x = 0;
            ++row;
            enterRow();
            break;
        case EndOfPixels:
            return codes;
        case Move:
            if (!has(2))
                return std::nullopt;
            x += pixels[at];
            row += pixels[at + 1];
            at += 2;
            if (x > picture.width || row >= picture.rows)
                return std::nullopt;
            enterRow();
            break;
        default: { // an absolute stretch of `second` pixels, padded to a whole word
            const qint64 bytes = bits == 4 ? (second + 1) / 2 : second;
            if (x + second > picture.width || !has(bytes))
                return std::nullopt;
            const uchar *stretch = pixels + at;
            put(second, [&](qint64 i) { return codeAt(stretch, i, bits); });
            x += second;
            at += (bytes + 1) / 2 * 2;
            if (at > size)
                at = size; // the padding of the very last stretch may be missing
            break;
        }
        }
    }
    return codes; // every row ended; an end mark after them changes nothing
}
