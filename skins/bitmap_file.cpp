#include "skins/bitmap_file.h"

#include "skins/bitmap_header.h"
#include "skins/plain_bitmap.h"
#include "toolkit/core/exception.h"

#include <QFile>
#include <QImageReader>

#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace BitmapHeader;

namespace
{

// Qt's reader shows whatever part of an uncompressed picture a cut-off file still holds; a
// skin's picture must be whole, so the file must reach the end of its pixel rows.
bool pixelRowsCutShort(const QByteArray &headers, qint64 fileSize)
{
    if (headers.size() < FileHeaderSize + InfoHeaderSize ||
        littleEndian(headers, 14, 4) < InfoHeaderSize)
        return false; // the old short header: left to Qt's reader
    const qint64 pixelsAt = littleEndian(headers, 10, 4);
    const qint64 width = static_cast<qint32>(littleEndian(headers, 18, 4));
    const qint64 height = static_cast<qint32>(littleEndian(headers, 22, 4));
    const qint64 bitsPerPixel = littleEndian(headers, 28, 2);
    const qint64 compression = littleEndian(headers, 30, 4);
    constexpr qint64 Uncompressed = 0;
    constexpr qint64 BitFields = 3;
    if ((compression != Uncompressed && compression != BitFields) || width <= 0)
        return false;
    const qint64 rows = std::abs(height);
    if (rows == 0)
        return false;
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    const qint64 available = fileSize - pixelsAt;
    // Divided rather than multiplied: a made-up header may claim sizes whose product overflows.
    return available < 0 || rowBytes > available / rows;
}

EFOpenError cannotOpen(const std::string &path)
{
    return EFOpenError("Cannot open file " + path);
}

// Opens a plain file for reading. A folder, a pipe or a device of that name does not count:
// reading one would fail, or wait for ever.
int openPlainFile(const std::string &path)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        throw cannotOpen(path);
    struct stat status {
    };
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        throw cannotOpen(path);
    }
    return descriptor;
}

} // namespace

QImage readBitmapFile(const std::string &path)
{
    QFile file;
    if (!file.open(openPlainFile(path), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        throw cannotOpen(path);

    if (file.size() == 0)
        return QImage();
    const QByteArray header = file.read(FileHeaderSize);
    if (header.size() < FileHeaderSize)
        throw EReadError("Stream read error");
    if (!header.startsWith("BM"))
        throw EInvalidGraphic("Bitmap image is not valid");
    const QByteArray headers = header + file.read(InfoHeaderSize);
    if (pixelRowsCutShort(headers, file.size()))
        throw EInvalidGraphic("Bitmap image is not valid");
    if (std::optional<QImage> plain = readPlainBitmap(file, headers))
        return *std::move(plain);

    // Qt's reader checks the rest, and refuses a picture above its allocation limit.
    file.seek(0);
    QImageReader reader(&file, "bmp");
    QImage picture = reader.read();
    if (picture.isNull())
        throw EInvalidGraphic("Bitmap image is not valid");
    return picture;
}
