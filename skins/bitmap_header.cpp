#include "skins/bitmap_header.h"

namespace BitmapHeader
{

namespace
{

constexpr qint64 LaterInfoHeaderSize = 108; // the first form that carries an alpha mask

} // namespace

std::optional<Layout> readLayout(const QByteArray &headers)
{
    if (headers.size() < FileHeaderSize + InfoHeaderSize)
        return std::nullopt;
    Layout layout;
    layout.pixelsAt = littleEndian(headers, 10, 4);
    layout.infoSize = littleEndian(headers, 14, 4);
    if (layout.infoSize < InfoHeaderSize)
        return std::nullopt;
    layout.width = static_cast<qint32>(littleEndian(headers, 18, 4));
    layout.height = static_cast<qint32>(littleEndian(headers, 22, 4));
    layout.bitsPerPixel = littleEndian(headers, 28, 2);
    layout.compression = littleEndian(headers, 30, 4);
    layout.colours = littleEndian(headers, 46, 4);

    // The masks follow the 40-byte header, and sit at the same place inside the longer ones.
    constexpr int MasksAt = FileHeaderSize + InfoHeaderSize;
    const bool hasAlphaMask = layout.infoSize >= LaterInfoHeaderSize;
    if (layout.compression == static_cast<qint64>(Compression::BitFields)) {
        for (int channel = 0; channel < (hasAlphaMask ? 4 : 3); ++channel) {
            const int at = MasksAt + 4 * channel;
            if (headers.size() < at + 4)
                return std::nullopt;
            layout.masks[static_cast<std::size_t>(channel)] =
                static_cast<quint32>(littleEndian(headers, at, 4));
        }
    } else if (layout.bitsPerPixel == 16) {
        layout.masks = {0x7c00, 0x03e0, 0x001f, 0}; // five bits a channel
    } else if (layout.bitsPerPixel >= 24) {
        layout.masks = {0xff0000, 0x00ff00, 0x0000ff, 0};
    }
    return layout;
}

} // namespace BitmapHeader
