#include "bitmaps/bitmap_file.h"

#include "bitmaps/bitmap_header.h"
#include "bitmaps/shown_bitmap.h"
#include "rules/skin_files.h"
#include "toolkit/core/exceptions.h"

#include <QBuffer>
#include <QImageReader>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <optional>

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

// What a file's status says of its content: its size, and when it last changed.
struct Version {
    qint64 size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const Version &other) const
    {
        const auto same = [](const timespec &a, const timespec &b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return size == other.size && same(modified, other.modified) && same(changed, other.changed);
    }
};

std::optional<Version> versionOf(int descriptor)
{
    struct stat status {
    };
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return Version{status.st_size, status.st_mtim, status.st_ctim};
}

// A plain file opened for reading, and its version then.
struct OpenedFile {
    int descriptor;
    Version version;
};

// Opens a plain file for reading. A folder, a pipe or a device of that name does not count:
// reading one would fail, or wait for ever.
OpenedFile openPlainFile(const std::string &path)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        throw cannotOpen(path);
    const std::optional<Version> version = versionOf(descriptor);
    if (!version) {
        close(descriptor);
        throw cannotOpen(path);
    }
    return {descriptor, *version};
}

// The file's bytes, read once: the checks and the decoding all look at these. A file cut or
// rewritten while it is read (read() may then give the cut part as zeros) is refused, so a
// picture is whole or refused, never a mixture of two. Nothing is mapped: a mapped page past
// the end of a file that shrinks kills the program.
QByteArray readWholeFile(const std::string &path)
{
    const OpenedFile file = openPlainFile(path);
    const auto closeAfter = qScopeGuard([&file] { close(file.descriptor); });
    if (file.version.size > kelvane::LargestSkinFileBytes)
        throw notValid();
    QByteArray bytes;
    bytes.reserve(file.version.size + 1);      // one more, to find the end without growing
    constexpr qsizetype LeastRoom = 64 * 1024; // for a file that grows while it is read
    for (;;) {
        const qsizetype at = bytes.size();
        const qsizetype room = bytes.capacity() > at ? bytes.capacity() - at : LeastRoom;
        bytes.resize(at + room);
        const ssize_t got = read(file.descriptor, bytes.data() + at, static_cast<size_t>(room));
        bytes.resize(at + std::max<ssize_t>(got, 0));
        if (got == 0) {
            if (versionOf(file.descriptor) != file.version || bytes.size() != file.version.size)
                throw notValid(); // changed while it was read
            return bytes;
        }
        if (got < 0 && errno != EINTR)
            throw cannotOpen(path);
        if (bytes.size() > kelvane::LargestSkinFileBytes)
            throw notValid();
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
