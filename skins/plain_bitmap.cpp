#include "skins/plain_bitmap.h"

#include "skins/bitmap_header.h"

#include <QBuffer>
#include <QIODevice>
#include <QImageReader>

#include <algorithm>
#include <cstdlib>

using namespace BitmapHeader;

namespace
{

// The largest side Qt's reader takes.
constexpr qint64 MaximumSide = 32767;

} // namespace

std::optional<QImage> ReadPlainBitmap(QIODevice &file, const QByteArray &headers)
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
        const auto *bgr = reinterpret_cast<const uchar *>(row.constData());
        auto *pixel = reinterpret_cast<QRgb *>(
            picture.scanLine(static_cast<int>(bottomUp ? rows - 1 - y : y)));
        for (qint64 x = 0; x < width; ++x, bgr += 3)
            pixel[x] = qRgb(bgr[2], bgr[1], bgr[0]);
    }
    picture.setDotsPerMeterX(static_cast<qint32>(littleEndian(headers, 38, 4)));
    picture.setDotsPerMeterY(static_cast<qint32>(littleEndian(headers, 42, 4)));
    return picture;
}

std::optional<QImage> ReadPlainBitmap(const QByteArray &file)
{
    QBuffer device; // shares the bytes, copies none
    device.setData(file);
    if (!device.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ReadPlainBitmap(device, file.left(FileHeaderSize + InfoHeaderSize));
}
