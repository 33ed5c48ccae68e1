/*
 * Turns the headers at the start of a whole file's bytes into a Layout, refusing the forms no skin
 * is saved in. It then places the masks, the colour table and the pixels one after another, each
 * starting no earlier than the end of the one before.
 */
#include "bitmaps/bitmap_header.h"

#include <algorithm>

namespace BitmapHeader
{

namespace
{

constexpr qint64 InfoAt = FileHeaderSize;
constexpr qint64 NewestInfoHeaderSize = 124;
constexpr qint64 OtherInfoHeaderSize = 64; // a later form of the oldest; read as the common one

bool goTogether(qint64 bitsPerPixel, Compression compression)
{
    switch (compression) {
    case Compression::Uncompressed:
        return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 16 ||
               bitsPerPixel == 24 || bitsPerPixel == 32;
    case Compression::RunLength8:
        return bitsPerPixel == 8;
    case Compression::RunLength4:
        return bitsPerPixel == 4;
    case Compression::BitFields:
        return bitsPerPixel == 16 || bitsPerPixel == 32;
    }
    return false;
}

} // namespace

std::optional<Layout> readLayout(const QByteArray &file)
{
    // The 4-byte info header size at offset 14 must be there before anything else is read; a
    // shorter file gives nothing.
    if (file.size() < InfoAt + 4)
        return std::nullopt;
    Layout layout;
    layout.infoSize = littleEndian(file, InfoAt, 4);
    const qint64 headersEnd = InfoAt + layout.infoSize;
    const bool old = layout.infoSize == OldInfoHeaderSize;
    if (!old && layout.infoSize != InfoHeaderSize && layout.infoSize != OtherInfoHeaderSize &&
        layout.infoSize != LaterInfoHeaderSize && layout.infoSize != NewestInfoHeaderSize)
        return std::nullopt;
    if (file.size() < headersEnd)
        return std::nullopt;

    qint64 colours = 0;
    qint64 compression = 0;
    // The oldest header has no compression and no colour count, so both stay 0: uncompressed, with
    // a full table of 3-byte entries. Its height is read as signed 16 bits, so a negative one
    // still marks the top row first.
    if (old) {
        layout.width = littleEndian(file, 18, 2);
        layout.height = static_cast<qint16>(littleEndian(file, 20, 2));
        layout.bitsPerPixel = littleEndian(file, 24, 2);
        layout.tableEntrySize = 3;
    } else {
        layout.width = static_cast<qint32>(littleEndian(file, 18, 4));
        layout.height = static_cast<qint32>(littleEndian(file, 22, 4));
        layout.bitsPerPixel = littleEndian(file, 28, 2);
        compression = littleEndian(file, 30, 4);
        colours = littleEndian(file, 46, 4);
    }
    // Values beyond BitFields are refused before the cast, so the enum only ever holds a named
    // value.
    if (compression > static_cast<qint64>(Compression::BitFields))
        return std::nullopt;
    layout.compression = static_cast<Compression>(compression);
    if (!goTogether(layout.bitsPerPixel, layout.compression) || layout.width <= 0 ||
        layout.height == 0)
        return std::nullopt;

    // The masks follow the common header, and sit at the same place inside the longer ones.
    qint64 masksEnd = headersEnd;
    if (layout.compression == Compression::BitFields) {
        const bool hasAlphaMask = layout.infoSize >= LaterInfoHeaderSize;
        layout.masksAt = InfoAt + InfoHeaderSize;
        // The masks start right after the common header: with a 40-byte header they end at 66,
        // past the headers' end at 54, while a 108-byte header ends at 122 and already holds them.
        masksEnd = std::max(headersEnd, layout.masksAt + (hasAlphaMask ? 16 : 12));
        if (file.size() < masksEnd)
            return std::nullopt;
        for (int channel = 0; channel < (hasAlphaMask ? 4 : 3); ++channel)
            layout.masks[static_cast<std::size_t>(channel)] =
                static_cast<quint32>(littleEndian(file, layout.masksAt + 4 * channel, 4));
    } else if (layout.bitsPerPixel == 16) {
        layout.masks = {0x7c00, 0x03e0, 0x001f, 0}; // five bits a channel
    } else if (layout.bitsPerPixel >= 24) {
        layout.masks = {0xff0000, 0x00ff00, 0x0000ff, 0};
    }

    if (layout.bitsPerPixel <= 8) {
        // A colour count of 0 means the full table for the pixel size: 2 entries at 1 bit, 16 at
        // 4, 256 at 8.
        layout.tableEntries = colours > 0 ? colours : qint64{1} << layout.bitsPerPixel;
        if (layout.tableEntries > 256)
            return std::nullopt;
    }
    layout.tableAt = masksEnd;
    const qint64 tableEnd = layout.tableAt + layout.tableEntries * layout.tableEntrySize;
    // The offset at byte 10 is raised to the table's end, so an offset of 0 still puts the pixels
    // after the table.
    layout.pixelsAt = std::max(littleEndian(file, 10, 4), tableEnd);
    return layout;
}

} // namespace BitmapHeader
