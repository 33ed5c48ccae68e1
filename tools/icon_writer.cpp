#include "tools/icon_writer.h"

#include <QByteArray>
#include <QFile>

#include <cstdint>

namespace
{

void putUint16(QByteArray &out, uint16_t value)
{
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>(value >> 8));
}

void putUint32(QByteArray &out, uint32_t value)
{
    putUint16(out, static_cast<uint16_t>(value & 0xffff));
    putUint16(out, static_cast<uint16_t>(value >> 16));
}

int nearestColour(QRgb colour)
{
    int best = 0;
    int bestDistance = -1;
    for (int i = 0; i < static_cast<int>(SixteenColours.size()); ++i) {
        const QRgb candidate = SixteenColours[static_cast<std::size_t>(i)];
        const int dr = qRed(colour) - qRed(candidate);
        const int dg = qGreen(colour) - qGreen(candidate);
        const int db = qBlue(colour) - qBlue(candidate);
        const int distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Rows of a bitmap are padded to whole 32-bit words.
int paddedRowBytes(int width, int bitsPerPixel)
{
    return ((width * bitsPerPixel + 31) / 32) * 4;
}

} // namespace

bool writeSixteenColourIcon(const QImage &picture, const QString &path)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    const int colourRow = paddedRowBytes(width, 4);
    const int maskRow = paddedRowBytes(width, 1);
    const int headerSize = 40;
    const int paletteSize = 16 * 4;
    const int imageSize = headerSize + paletteSize + (colourRow + maskRow) * height;

    QByteArray out;
    // The icon directory with its one entry.
    putUint16(out, 0);
    putUint16(out, 1); // an icon, not a cursor
    putUint16(out, 1);
    out.append(static_cast<char>(width));
    out.append(static_cast<char>(height));
    out.append(static_cast<char>(16)); // colours in the palette
    out.append(static_cast<char>(0));
    putUint16(out, 1); // planes
    putUint16(out, 4); // bits per pixel
    putUint32(out, static_cast<uint32_t>(imageSize));
    putUint32(out, 6 + 16); // offset of the picture

    // The picture's header: the height counts the colour rows and the mask rows.
    putUint32(out, headerSize);
    putUint32(out, static_cast<uint32_t>(width));
    putUint32(out, static_cast<uint32_t>(height * 2));
    putUint16(out, 1);
    putUint16(out, 4);
    putUint32(out, 0); // uncompressed
    putUint32(out, static_cast<uint32_t>((colourRow + maskRow) * height));
    putUint32(out, 0);
    putUint32(out, 0);
    putUint32(out, 16);
    putUint32(out, 0);
    for (const QRgb colour : SixteenColours) {
        out.append(static_cast<char>(qBlue(colour)));
        out.append(static_cast<char>(qGreen(colour)));
        out.append(static_cast<char>(qRed(colour)));
        out.append(static_cast<char>(0));
    }

    // Colour rows, bottom row first, two pixels a byte; transparent pixels hold black.
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(colourRow, '\0');
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = image.pixel(x, y);
            const int index = qAlpha(pixel) < 128 ? 0 : nearestColour(pixel);
            row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
        }
        out.append(row);
    }
    // The mask: a set bit lets the background show through.
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(maskRow, '\0');
        for (int x = 0; x < width; ++x) {
            if (qAlpha(image.pixel(x, y)) < 128)
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(row);
    }

    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}
