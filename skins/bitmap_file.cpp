#include "skins/bitmap_file.h"

#include "rules/skin_files.h"
#include "skins/bitmap_header.h"
#include "skins/shown_bitmap.h"
#include "toolkit/core/exception.h"

#include <QBuffer>
#include <QImageReader>
#include <QScopeGuard>

#include <array>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace BitmapHeader;

namespace
{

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

// The file's bytes as they are while it is read, once: the checks and the decoding all look
// at these, so a file cut or rewritten meanwhile gives a whole picture or a refusal, never a
// mixture of two. Nothing is mapped: a mapped page past the end of a file that shrinks kills
// the program.
QByteArray readWholeFile(const std::string &path)
{
    const int descriptor = openPlainFile(path);
    const auto closeAfter = qScopeGuard([descriptor] { close(descriptor); });
    QByteArray bytes;
    std::array<char, 64 * 1024> chunk{};
    for (;;) {
        const ssize_t got = read(descriptor, chunk.data(), chunk.size());
        if (got == 0)
            return bytes;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw cannotOpen(path);
        }
        if (bytes.size() + got > kelvane::LargestSkinFileBytes)
            throw notValid();
        bytes.append(chunk.data(), got);
    }
}

} // namespace

QImage readBitmapFile(const std::string &path, const QSize &shown)
{
    const QByteArray file = readWholeFile(path);
    if (file.isEmpty())
        return QImage();
    if (file.size() < FileHeaderSize)
        throw EReadError("Stream read error");
    if (!file.startsWith("BM"))
        throw notValid();
    const std::optional<Layout> layout = readLayout(file);
    if (!layout)
        throw notValid();
    const std::optional<QByteArray> part = shownBitmap(file, *layout, shown);
    if (!part)
        throw notValid();

    QBuffer buffer;
    buffer.setData(*part);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    QImage picture;
    if (!reader.read(&picture) || picture.isNull())
        throw notValid();
    return picture;
}
