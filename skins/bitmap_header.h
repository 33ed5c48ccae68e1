#pragma once

#include <QByteArray>

#include <array>
#include <optional>

// The two headers at the start of a bitmap file: the 14-byte file header and the info header,
// 40 bytes in its common form and longer in the later forms, followed by colour masks in some
// pictures. Their numbers are little-endian.
namespace BitmapHeader
{

constexpr qint64 FileHeaderSize = 14;
constexpr qint64 InfoHeaderSize = 40;
// Enough of a file's start for the headers and the colour masks of every form.
constexpr qint64 HeadersAndMasksSize = FileHeaderSize + InfoHeaderSize + 16;

enum class Compression { Uncompressed = 0, RunLength8 = 1, RunLength4 = 2, BitFields = 3 };

// Which bits of a pixel hold each channel, in the order red, green, blue, alpha; a channel
// with no bits has the mask 0.
using ChannelMasks = std::array<quint32, 4>;

// What the headers say of the pixels.
struct Layout {
    qint64 pixelsAt = 0; // where the pixels begin, as the file header says
    qint64 infoSize = 0; // the info header's size
    qint64 width = 0;
    qint64 height = 0; // negative when the top row comes first
    qint64 bitsPerPixel = 0;
    qint64 colours = 0; // the entries of the colour table, 0 when it says "all"
    qint64 compression = 0;
    ChannelMasks masks{}; // for 16 and 32 bits a pixel, as Qt's reader takes them
};

// The layout told by a file's first bytes, at most HeadersAndMasksSize of them; nothing for
// headers cut short and for the old 12-byte info header, whose pictures are never compressed.
std::optional<Layout> readLayout(const QByteArray &headers);

// The number of `size` bytes at `offset`; the caller has checked that the bytes are there.
inline qint64 littleEndian(const QByteArray &bytes, int offset, int size)
{
    qint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

} // namespace BitmapHeader
