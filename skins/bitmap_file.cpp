#include "skins/bitmap_file.h"

#include "toolkit/exception.h"

#include <QFile>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr qint64 FileHeaderSize = 14;

// Opens a plain file for reading. A folder, a pipe or a device of that name does not count:
// reading one would fail, or wait for ever.
int openPlainFile(const std::string &path)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        throw EFOpenError("Cannot open file " + path);
    struct stat status {
    };
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        throw EFOpenError("Cannot open file " + path);
    }
    return descriptor;
}

} // namespace

QImage ReadBitmapFile(const std::string &path)
{
    QFile file;
    if (!file.open(openPlainFile(path), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        throw EFOpenError("Cannot open file " + path);

    if (file.size() == 0)
        return QImage();
    const QByteArray header = file.read(FileHeaderSize);
    if (header.size() < FileHeaderSize)
        throw EReadError("Stream read error");
    if (!header.startsWith("BM"))
        throw EInvalidGraphic("Bitmap image is not valid");

    // Qt's reader checks the rest, and refuses a picture above its allocation limit.
    file.seek(0);
    QImageReader reader(&file, "bmp");
    QImage picture = reader.read();
    if (picture.isNull())
        throw EInvalidGraphic("Bitmap image is not valid");
    return picture;
}
