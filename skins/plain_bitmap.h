#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

class QIODevice;

// The plain kind of bitmap that the skins, the splash picture and most paint programs save:
// 24 bits a pixel, uncompressed. Read here straight into the screen's format, as Qt's reader
// would give it, in a fraction of the time Qt's general reader takes per pixel: a background
// alone has 307 200 pixels. `headers` holds the file's first 54 bytes, and the file must reach
// the end of the pixel rows that its header claims. Any other kind gives nothing, and is left
// to Qt's reader, as is a file that does not begin with the "BM" signature.
std::optional<QImage> readPlainBitmap(QIODevice &file, const QByteArray &headers);
// The same for a whole bitmap file held in memory, such as a picture built into the program.
std::optional<QImage> readPlainBitmap(const QByteArray &file);
