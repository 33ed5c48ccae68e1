/*
 * Writes raw bytes to files and makes one-colour BMP bytes by filling a QImage and saving it into
 * an in-memory buffer.
 */
#include "test_files.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

namespace TestFiles
{

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // False if the file cannot be opened or fewer bytes are written; WriteOnly truncates an
    // existing file.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray bitmapBytes(int width, int height, const QColor &colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The encoder writes straight into bytes through the buffer.
    picture.save(&buffer, "BMP");
    return bytes;
}

bool writeBitmap(const QString &path, int width, int height, const QColor &colour)
{
    return writeFile(path, bitmapBytes(width, height, colour));
}

} // namespace TestFiles
