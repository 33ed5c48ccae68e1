#pragma once

#include "bitmaps/bitmap_header.h"

#include <array>
#include <optional>

// Pixels of 16 and 32 bits hold each channel in the bits of its mask, of any width: five or
// six bits in the common 16-bit forms, ten in some. Each channel is stretched or narrowed to
// 8 bits over its full range, as paint programs show it: 31 of 31 becomes 255, 16 of 31 becomes
// 132, 1023 of 1023 becomes 255.
class ChannelScaling
{
public:
    // Nothing for masks that cannot describe a colour: a red, green or blue mask without bits,
    // masks that share bits, a mask in pieces, or one beyond the pixel's bits.
    static std::optional<ChannelScaling> forMasks(const BitmapHeader::ChannelMasks &masks,
                                                  int bitsPerPixel);

    bool hasAlpha() const { return m_channels[Alpha].mask != 0; }
    // The pixel's blue, green, red and alpha, 8 bits each, written to `bgra`; alpha is 255
    // where the masks have none.
    void toBgra(quint32 pixel, uchar *bgra) const;

private:
    enum { Red, Green, Blue, Alpha };
    struct Channel {
        quint32 mask = 0;
        int shift = 0;
        quint64 largest = 0; // the mask's value with every bit set
    };
    std::array<Channel, 4> m_channels{};
};
