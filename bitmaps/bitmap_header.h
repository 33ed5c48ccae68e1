#pragma once

#include <QByteArray>

#include <array>
#include <optional>

// The two headers at the start of a bitmap file: the 14-byte file header and the info header,
// 40 bytes in its common form (12 in the oldest, longer in the later ones), followed by colour
// masks in some pictures and by the colour table. Their numbers are little-endian.
namespace BitmapHeader
{

constexpr qint64 FileHeaderSize = 14;
constexpr qint64 OldInfoHeaderSize = 12; // 16-bit sizes, three-byte colour table entries
constexpr qint64 InfoHeaderSize = 40;
constexpr qint64 LaterInfoHeaderSize = 108; // the first form that carries an alpha mask

enum class Compression { Uncompressed = 0, RunLength8 = 1, RunLength4 = 2, BitFields = 3 };

// Which bits of a pixel hold each channel, in the order red, green, blue, alpha; a channel
// with no bits has the mask 0.
using ChannelMasks = std::array<quint32, 4>;

// What the headers say of the pixels, for the forms of bitmap a skin may be saved in.
struct Layout {
    qint64 infoSize = 0;
    qint64 width = 0;
    qint64 height = 0; // negative when the top row comes first
    qint64 bitsPerPixel = 0;
    Compression compression = Compression::Uncompressed;
    ChannelMasks masks{}; // for 16 and 32 bits a pixel; with their default for uncompressed
    qint64 masksAt = -1;  // where masks stand in the file, -1 where it holds none
    qint64 tableAt = 0;   // the colour table
    qint64 tableEntries = 0;
    qint64 tableEntrySize = 4;
    // Where the pixels begin: where the file header says, but never inside the headers, the
    // masks or the colour table.
    qint64 pixelsAt = 0;

    qint64 rows() const { return height < 0 ? -height : height; }
    bool isTopRowFirst() const { return height < 0; }
    bool isRunLength() const
    {
        return compression == Compression::RunLength8 || compression == Compression::RunLength4;
    }
    // The bytes of one stored row of uncompressed pixels, padded to a whole word.
    qint64 rowBytes() const { return (width * bitsPerPixel + 31) / 32 * 4; }
};

// The layout told by a whole file's bytes; nothing for headers cut short, and for those no
// skin is saved in: an unknown header size, a pixel size or compression that do not go
// together, no width or no height, or a colour table of more than 256 entries.
std::optional<Layout> readLayout(const QByteArray &file);

// The number of `size` bytes at `offset`; the caller has checked that the bytes are there.
inline qint64 littleEndian(const QByteArray &bytes, qint64 offset, int size)
{
    qint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

// Writes the low `size` bytes of a number at `offset`.
inline void putLittleEndian(QByteArray &bytes, qint64 offset, int size, qint64 value)
{
    for (int i = 0; i < size; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

} // namespace BitmapHeader
