#include "bitmaps/shown_bitmap.h"

#include "bitmaps/channel_scaling.h"
#include "bitmaps/run_length_pixels.h"

#include <algorithm>

using namespace BitmapHeader;

namespace
{

// Where the common info header keeps its numbers; the oldest has 16-bit sizes at 18 and 20
// and its pixel size at 24.
constexpr qint64 BitsPerPixelAt = 28;
constexpr qint64 OldBitsPerPixelAt = 24;
constexpr qint64 CompressionAt = 30;
constexpr qint64 PixelBytesAt = 34;
constexpr qint64 ColoursAt = 46;
constexpr qint64 AlphaMaskAt = FileHeaderSize + InfoHeaderSize + 12; // in the later headers

qint64 paddedRowBytes(qint64 width, qint64 bitsPerPixel)
{
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// The file's headers, masks and colour table, up to its pixels, told of new pixels.
QByteArray headersFor(const QByteArray &file, const Layout &layout, qint64 width, qint64 height,
                      qint64 pixelBytes)
{
    QByteArray bytes = file.left(layout.pixelsAt);
    putLittleEndian(bytes, 2, 4, layout.pixelsAt + pixelBytes);
    putLittleEndian(bytes, 10, 4, layout.pixelsAt);
    if (layout.infoSize == OldInfoHeaderSize) {
        putLittleEndian(bytes, 18, 2, width);
        putLittleEndian(bytes, 20, 2, height);
    } else {
        putLittleEndian(bytes, 18, 4, width);
        putLittleEndian(bytes, 22, 4, height);
        putLittleEndian(bytes, PixelBytesAt, 4, pixelBytes);
    }
    return bytes;
}

// The pixels of 16 and 32 bits, which come as 32 bits with 8 bits a channel: uncompressed,
// or where there is alpha, with masks that say so.
void becomeEightBitChannels(QByteArray &bytes, const Layout &layout, bool hasAlpha)
{
    putLittleEndian(
        bytes, layout.infoSize == OldInfoHeaderSize ? OldBitsPerPixelAt : BitsPerPixelAt, 2, 32);
    if (layout.infoSize == OldInfoHeaderSize)
        return;     // never compressed, never with alpha
    if (hasAlpha) { // only the later headers, which hold the masks, carry an alpha mask
        const ChannelMasks eightBits = {0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000};
        for (std::size_t channel = 0; channel < eightBits.size(); ++channel)
            putLittleEndian(bytes, layout.masksAt + 4 * static_cast<qint64>(channel), 4,
                            eightBits[channel]);
        return;
    }
    putLittleEndian(bytes, CompressionAt, 4, static_cast<qint64>(Compression::Uncompressed));
    if (layout.infoSize >= LaterInfoHeaderSize)
        putLittleEndian(bytes, AlphaMaskAt, 4, 0); // else Qt reads alpha from 32-bit pixels
}

std::optional<QByteArray> uncompressedPart(const QByteArray &file, const Layout &layout,
                                           qint64 width, qint64 height)
{
    const qint64 rows = layout.rows();
    const qint64 rowBytes = layout.rowBytes();
    const qint64 available = file.size() - layout.pixelsAt;
    // Divided rather than multiplied: a made-up header may claim sizes whose product overflows.
    if (available < 0 || rowBytes > available / rows)
        return std::nullopt;

    const int bits = static_cast<int>(layout.bitsPerPixel);
    std::optional<ChannelScaling> scaling;
    if (bits == 16 || layout.compression == Compression::BitFields) {
        scaling = ChannelScaling::forMasks(layout.masks, bits);
        if (!scaling)
            return std::nullopt;
    }
    if (!scaling && width == layout.width && height == rows)
        return file; // shown whole, as Qt's reader reads it: a skin drawn at its control's size
    const qint64 shownRowBytes = scaling ? width * 4 : paddedRowBytes(width, bits);
    QByteArray bytes = headersFor(file, layout, width, layout.isTopRowFirst() ? -height : height,
                                  shownRowBytes * height);
    if (scaling)
        becomeEightBitChannels(bytes, layout, scaling->hasAlpha());

    // The shown rows keep their order: the top ones come first or last, as in the file.
    const qint64 firstRow = layout.isTopRowFirst() ? 0 : rows - height;
    const qint64 keptBytes = (width * bits + 7) / 8;
    const int pixelBytes = bits / 8;
    QByteArray row(static_cast<qsizetype>(shownRowBytes), '\0');
    for (qint64 r = 0; r < height; ++r) {
        const auto *stored = reinterpret_cast<const uchar *>(file.constData()) + layout.pixelsAt +
                             (firstRow + r) * rowBytes;
        if (scaling) {
            auto *out = reinterpret_cast<uchar *>(row.data());
            for (qint64 x = 0; x < width; ++x) {
                quint32 pixel = 0;
                for (int i = pixelBytes - 1; i >= 0; --i)
                    pixel = (pixel << 8) | stored[x * pixelBytes + i];
                scaling->toBgra(pixel, out + 4 * x);
            }
        } else {
            std::copy_n(stored, keptBytes, reinterpret_cast<uchar *>(row.data()));
        }
        bytes.append(row);
    }
    return bytes;
}

// Decoded into 8 bits a pixel, uncompressed, with the file's colour table; the bottom row
// first, as Qt's reader reads it fastest.
std::optional<QByteArray> runLengthPart(const QByteArray &file, const Layout &layout, qint64 width,
                                        qint64 height)
{
    const qint64 size = file.size() - layout.pixelsAt;
    if (size <= 0)
        return std::nullopt;
    const RunLengthPicture picture{layout.width, layout.rows(),
                                   static_cast<int>(layout.bitsPerPixel), layout.isTopRowFirst()};
    const std::optional<std::vector<uchar>> codes =
        decodeRunLengthPixels(reinterpret_cast<const uchar *>(file.constData()) + layout.pixelsAt,
                              size, picture, width, height);
    if (!codes)
        return std::nullopt;

    const qint64 rowBytes = paddedRowBytes(width, 8);
    QByteArray bytes = headersFor(file, layout, width, height, rowBytes * height);
    putLittleEndian(bytes, BitsPerPixelAt, 2, 8);
    putLittleEndian(bytes, CompressionAt, 4, static_cast<qint64>(Compression::Uncompressed));
    putLittleEndian(bytes, ColoursAt, 4, layout.tableEntries); // 0 would mean 256 at 8 bits
    for (qint64 y = height - 1; y >= 0; --y) {
        bytes.append(reinterpret_cast<const char *>(codes->data() + y * width),
                     static_cast<qsizetype>(width));
        bytes.append(QByteArray(static_cast<qsizetype>(rowBytes - width), '\0'));
    }
    return bytes;
}

} // namespace

std::optional<QByteArray> shownBitmap(const QByteArray &file, const Layout &layout,
                                      const QSize &shown)
{
    const qint64 width = std::min<qint64>(layout.width, shown.width());
    const qint64 height = std::min<qint64>(layout.rows(), shown.height());
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return layout.isRunLength() ? runLengthPart(file, layout, width, height)
                                : uncompressedPart(file, layout, width, height);
}
