#pragma once

#include "bitmaps/bitmap_header.h"

#include <QByteArray>
#include <QSize>

#include <optional>

// A control shows a picture from its top-left corner and cuts it at its edges, so only that
// part of a picture of any size is worth decoding. This makes, from a whole bitmap file, a
// bitmap of that part alone, in a form Qt's reader reads as it is: compressed pixels decoded,
// and the channels of 16 and 32-bit pixels stretched to 8 bits (Qt's reader gets wide and
// narrow channels wrong). Its headers and colour table are the file's own.
//
// Nothing when the pixels are not whole (the file ends before their last row, or compressed
// pixels leave their row or the picture), or when the colour masks cannot describe a colour.
std::optional<QByteArray> shownBitmap(const QByteArray &file, const BitmapHeader::Layout &layout,
                                      const QSize &shown);
