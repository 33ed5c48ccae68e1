#pragma once

#include "skins/bitmap_header.h"

#include <QImage>

// Qt's reader turns a channel of fewer than 8 bits (the 5 and 6 bits of 16-bit pictures) into
// 8 bits by shifting it, so that a full channel gives 248 or 252 and white is not white. This
// stretches each such channel of a picture Qt has read, 32 bits a pixel, to the full range, as
// other readers and paint programs show it: 31 of 31 becomes 255, 16 of 31 becomes 132.
void widenNarrowChannels(QImage &picture, const BitmapHeader::ChannelMasks &masks);
