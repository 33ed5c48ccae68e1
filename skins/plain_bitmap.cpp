#include "skins/plain_bitmap.h"

#include "skins/bitmap_header.h"

#include <QBuffer>
#include <QIODevice>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>

using namespace BitmapHeader;

namespace
{

// The largest side Qt's reader takes.
constexpr qint64 MaximumSide = 32767;

// One row of blue, green, red bytes to opaque pixels. Four pixels are three whole 32-bit
// words, taken at once: a third of the work of building each pixel from its bytes, which
// counts for the 640 x 480 field read while the main window first shows.
void convertRow(const uchar *bgr, QRgb *pixel, qint64 width)
{
    constexpr QRgb Opaque = 0xff000000;
    qint64 x = 0;
    for (; x + 4 <= width; x += 4, bgr += 12) {
        const quint32 first = qFromLittleEndian<quint32>(bgr);
        const quint32 second = qFromLittleEndian<quint32>(bgr + 4);
        const quint32 third = qFromLittleEndian<quint32>(bgr + 8);
        pixel[x] = Opaque | (first & 0xffffff);
        pixel[x + 1] = Opaque | (first >> 24) | ((second & 0xffff) << 8);
        pixel[x + 2] = Opaque | (second >> 16) | ((third & 0xff) << 16);
        pixel[x + 3] = Opaque | (third >> 8);
    }
    for (; x < width; ++x, bgr += 3)
        pixel[x] = qRgb(bgr[2], bgr[1], bgr[0]);
}

} // namespace

std::optional<QImage> readPlainBitmap(QIODevice &file, const QByteArray &headers)
{
    if (headers.size() < FileHeaderSize + InfoHeaderSize || !headers.startsWith("BM"))
        return std::nullopt;
    const qint64 infoSize = littleEndian(headers, 14, 4);
    const qint64 width = static_cast<qint32>(littleEndian(headers, 18, 4));
    const qint64 height = static_cast<qint32>(littleEndian(headers, 22, 4));
    const qint64 planes = littleEndian(headers, 26, 2);
    const qint64 bitsPerPixel = littleEndian(headers, 28, 2);
    const qint64 compression = littleEndian(headers, 30, 4);
    const qint64 rows = std::abs(height);
    // The later, longer headers may carry colour masks; those pictures are left to Qt.
    if (infoSize != InfoHeaderSize || planes != 1 || bitsPerPixel != 24 || compression != 0 ||
        width <= 0 || width > MaximumSide || rows == 0 || rows > MaximumSide)
        return std::nullopt;
    // Pictures above Qt's allocation limit are refused by Qt's reader, so that they are by ours.
    if (width * rows * 4 > qint64{QImageReader::allocationLimit()} * 1024 * 1024)
        return std::nullopt;

    // The pixels begin where the header says, but never inside the headers themselves.
    const qint64 pixelsAt = std::max(littleEndian(headers, 10, 4), FileHeaderSize + infoSize);
    const qint64 rowBytes = (width * 3 + 3) / 4 * 4;
    if (file.size() - pixelsAt < rowBytes * rows || !file.seek(pixelsAt))
        return std::nullopt;

    QImage picture(static_cast<int>(width), static_cast<int>(rows), QImage::Format_RGB32);
    if (picture.isNull())
        return std::nullopt;
    QByteArray row(rowBytes, Qt::Uninitialized);
    const bool bottomUp = height > 0;
    for (qint64 y = 0; y < rows; ++y) {
        if (file.read(row.data(), rowBytes) != rowBytes)
            return std::nullopt;
        convertRow(reinterpret_cast<const uchar *>(row.constData()),
                   reinterpret_cast<QRgb *>(
                       picture.scanLine(static_cast<int>(bottomUp ? rows - 1 - y : y))),
                   width);
    }
    picture.setDotsPerMeterX(static_cast<qint32>(littleEndian(headers, 38, 4)));
    picture.setDotsPerMeterY(static_cast<qint32>(littleEndian(headers, 42, 4)));
    return picture;
}

std::optional<QImage> readPlainBitmap(const QByteArray &file)
{
    QBuffer device; // shares the bytes, copies none
    device.setData(file);
    if (!device.open(QIODevice::ReadOnly))
        return std::nullopt;
    return readPlainBitmap(device, file.left(FileHeaderSize + InfoHeaderSize));
}
