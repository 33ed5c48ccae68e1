#include "skins/narrow_channels.h"

#include <array>
#include <bit>

namespace
{

using Table = std::array<uchar, 256>;

// For a channel of `bits` bits, what each of Qt's shifted values stands for at full range.
Table widening(int bits)
{
    const int largest = (1 << bits) - 1;
    Table table{};
    for (int shifted = 0; shifted < 256; ++shifted) {
        const int value = shifted >> (8 - bits);
        table[static_cast<std::size_t>(shifted)] =
            static_cast<uchar>((value * 255 + largest / 2) / largest);
    }
    return table;
}

// The width of a mask's one stretch of bits; 0 for no mask, or for one in pieces, which Qt
// does not read as a shift.
int channelBits(quint32 mask)
{
    if (mask == 0)
        return 0;
    const quint32 bits = mask >> std::countr_zero(mask);
    return (bits & (bits + 1)) == 0 ? std::popcount(bits) : 0;
}

} // namespace

void widenNarrowChannels(QImage &picture, const BitmapHeader::ChannelMasks &masks)
{
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32)
        return;
    // Red, green, blue and alpha sit at these bits of a pixel in Qt's picture.
    constexpr std::array<int, 4> Positions = {16, 8, 0, 24};
    std::array<Table, 4> tables{};
    std::array<bool, 4> narrow{};
    bool any = false;
    for (std::size_t channel = 0; channel < 4; ++channel) {
        const int bits = channelBits(masks[channel]);
        narrow[channel] = bits > 0 && bits < 8;
        if (channel == 3 && picture.format() != QImage::Format_ARGB32)
            narrow[channel] = false; // no alpha was read
        if (narrow[channel])
            tables[channel] = widening(bits);
        any = any || narrow[channel];
    }
    if (!any)
        return;
    for (int y = 0; y < picture.height(); ++y) {
        auto *pixel = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            QRgb value = pixel[x];
            for (std::size_t channel = 0; channel < 4; ++channel) {
                if (!narrow[channel])
                    continue;
                const int at = Positions[channel];
                const uchar widened = tables[channel][(value >> at) & 0xff];
                value = (value & ~(QRgb{0xff} << at)) | (QRgb{widened} << at);
            }
            pixel[x] = value;
        }
    }
}
