/*
 * Checks a set of masks once and keeps each channel's mask, shift and largest value, so that
 * toBgra needs only a mask, a shift and a rounding division per channel of each pixel.
 */
#include "bitmaps/channel_scaling.h"

#include <bit>

std::optional<ChannelScaling> ChannelScaling::forMasks(const BitmapHeader::ChannelMasks &masks,
                                                       int bitsPerPixel)
{
    const quint64 pixelBits = (quint64{1} << bitsPerPixel) - 1;
    ChannelScaling scaling;
    quint32 taken = 0;
    for (std::size_t channel = 0; channel < masks.size(); ++channel) {
        const quint32 mask = masks[channel];
        if (mask == 0) {
            if (channel != Alpha)
                return std::nullopt;
            continue;
        }
        const int shift = std::countr_zero(mask);
        const quint32 bits = mask >> shift;
        // Shifted down to bit 0, an unbroken run of bits shares no bit with itself plus one:
        // 0x7c00 gives 0x1f, and 0x1f & 0x20 is 0.
        if ((bits & (bits + 1)) != 0 || (mask & taken) != 0 || mask > pixelBits)
            return std::nullopt;
        taken |= mask;
        scaling.m_channels[channel] = {mask, shift, bits};
    }
    return scaling;
}

void ChannelScaling::toBgra(quint32 pixel, uchar *bgra) const
{
    constexpr std::array<int, 4> Order = {Blue, Green, Red, Alpha};
    for (std::size_t i = 0; i < Order.size(); ++i) {
        const Channel &channel = m_channels[static_cast<std::size_t>(Order[i])];
        if (channel.mask == 0) {
            bgra[i] = 255;
            continue;
        }
        const quint64 value = (pixel & channel.mask) >> channel.shift;
        // Adding half the largest value rounds to the nearest step: 1 of 31 gives (255 + 15) / 31
        // = 8.
        bgra[i] = static_cast<uchar>((value * 255 + channel.largest / 2) / channel.largest);
    }
}
