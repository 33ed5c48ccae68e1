/*
 * Builds the bitmap files that the skin tests read from disk. bitmapBytes encodes a picture of one
 * colour with Qt's BMP writer, and the other helpers trim, patch or write those bytes. writeSkin
 * lays out a folder's three bitmaps in their fixed sizes and colours. CurrentDirectoryGuard
 * records the working folder when it is made and changes back to it when it is destroyed.
 */
#include "skin_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <unistd.h>

namespace SkinFixture
{

QByteArray bitmapBytes(int width, int height, const QColor &colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}

QByteArray bitmapHeaderOnly(int width, int height)
{
    // The first 54 bytes are the 14-byte file header and the 40-byte info header. Width sits at
    // offset 18 and height at 22, little-endian, so the result can claim any size while no pixels
    // follow.
    QByteArray header = bitmapBytes(1, 1, Qt::black).left(54);
    qToLittleEndian<qint32>(width, header.data() + 18);
    qToLittleEndian<qint32>(height, header.data() + 22);
    return header;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool writeBitmap(const QString &path, int width, int height, const QColor &colour)
{
    return writeFile(path, bitmapBytes(width, height, colour));
}

bool writeSkin(const QString &folder)
{
    // The && chain stops at the first failure, so a false result may leave a partly written
    // folder.
    return QDir().mkpath(folder) && writeBitmap(folder + "/tlo.bmp", 640, 480, BackgroundColour) &&
           writeBitmap(folder + "/pale1.bmp", 17, 65, LeftPaddleColour) &&
           writeBitmap(folder + "/pale2.bmp", 17, 65, RightPaddleColour);
}

QColor cornerColour(const QImage &picture)
{
    return picture.isNull() ? QColor() : picture.pixelColor(0, 0);
}

std::string bytes(const QString &path)
{
    // Gives the path in the local 8-bit file name encoding, the form that chdir and LoadSkin take.
    return QFile::encodeName(path).toStdString();
}

CurrentDirectoryGuard::CurrentDirectoryGuard() : m_folder(bytes(QDir::currentPath())) {}

CurrentDirectoryGuard::~CurrentDirectoryGuard()
{
    // A destructor should not throw, so a failed return to the folder only warns.
    if (chdir(m_folder.c_str()) != 0)
        qWarning("could not go back to %s", m_folder.c_str());
}

} // namespace SkinFixture
