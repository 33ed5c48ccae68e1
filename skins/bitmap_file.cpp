#include "skins/bitmap_file.h"

#include "skins/bitmap_header.h"
#include "skins/narrow_channels.h"
#include "skins/run_length_pixels.h"
#include "toolkit/core/exception.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace BitmapHeader;

namespace
{

bool isRunLength(const Layout &layout)
{
    return (layout.compression == static_cast<qint64>(Compression::RunLength8) &&
            layout.bitsPerPixel == 8) ||
           (layout.compression == static_cast<qint64>(Compression::RunLength4) &&
            layout.bitsPerPixel == 4);
}

// Qt's reader shows whatever part of an uncompressed picture a cut-off file still holds; a
// skin's picture must be whole, so the file must reach the end of its pixel rows.
bool pixelRowsCutShort(const Layout &layout, qint64 fileSize)
{
    if ((layout.compression != static_cast<qint64>(Compression::Uncompressed) &&
         layout.compression != static_cast<qint64>(Compression::BitFields)) ||
        layout.width <= 0)
        return false;
    const qint64 rows = std::abs(layout.height);
    if (rows == 0)
        return false;
    const qint64 rowBytes = (layout.width * layout.bitsPerPixel + 31) / 32 * 4;
    const qint64 available = fileSize - layout.pixelsAt;
    // Divided rather than multiplied: a made-up header may claim sizes whose product overflows.
    return available < 0 || rowBytes > available / rows;
}

// The same for compressed pixels: a run that leaves its row or the picture, or pixels that the
// file ends inside of.
bool runLengthPixelsCutShort(const Layout &layout, QFile &file)
{
    // Qt's reader takes the pixels from where the header says, but never from inside the
    // headers or the colour table.
    const qint64 colours = layout.colours > 0 ? layout.colours : qint64{1} << layout.bitsPerPixel;
    const qint64 from = std::max(layout.pixelsAt, FileHeaderSize + layout.infoSize + colours * 4);
    const qint64 size = file.size() - from;
    if (size <= 0)
        return true;
    // Mapped rather than read: the pixels are walked once, and a hostile file may be large.
    uchar *pixels = file.map(from, size);
    if (!pixels)
        return true;
    const bool whole = runLengthPixelsWhole(pixels, size, layout.width, std::abs(layout.height),
                                            static_cast<int>(layout.bitsPerPixel));
    file.unmap(pixels);
    return !whole;
}

EFOpenError cannotOpen(const std::string &path)
{
    return EFOpenError("Cannot open file " + path);
}

EInvalidGraphic notValid()
{
    return EInvalidGraphic("Bitmap image is not valid");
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
        throw notValid();
    const std::optional<Layout> layout =
        readLayout(header + file.read(HeadersAndMasksSize - FileHeaderSize));
    if (layout && pixelRowsCutShort(*layout, file.size()))
        throw notValid();
    if (layout && isRunLength(*layout) && runLengthPixelsCutShort(*layout, file))
        throw notValid();

    // Qt's reader checks the rest, and refuses a picture above its allocation limit. Where
    // compressed pixels skip a stretch or end early, it leaves the picture's memory as it
    // finds it: given a picture of colour 0 throughout, it fills that in.
    file.seek(0);
    QImageReader reader(&file, "bmp");
    reader.setAutoDetectImageFormat(false);
    QImage picture;
    if (layout && isRunLength(*layout)) {
        const QSize size(static_cast<int>(layout->width),
                         static_cast<int>(std::abs(layout->height)));
        const qint64 bytes = (qint64{size.width()} + 3) / 4 * 4 * size.height();
        if (reader.size() == size &&
            bytes <= qint64{QImageReader::allocationLimit()} * 1024 * 1024) {
            picture = QImage(size, QImage::Format_Indexed8);
            picture.fill(0);
        }
    }
    if (!reader.read(&picture) || picture.isNull())
        throw notValid();
    if (layout)
        widenNarrowChannels(picture, layout->masks);
    return picture;
}
