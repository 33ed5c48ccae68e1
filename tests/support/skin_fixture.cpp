/*
 * Helpers for skin tests: bitmap headers with no pixels, three-file skin folders, corner colours,
 * paths as local bytes, and a guard that returns to a directory.
 */
#include "skin_fixture.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <unistd.h>

namespace SkinFixture
{

QByteArray bitmapHeaderOnly(int width, int height)
{
    // A saved bitmap's first 54 bytes are its 14-byte file header and 40-byte info header; width
    // and height are little-endian 32-bit fields at offsets 18 and 22.
    QByteArray header = bitmapBytes(1, 1, Qt::black).left(54);
    qToLittleEndian<qint32>(width, header.data() + 18);
    qToLittleEndian<qint32>(height, header.data() + 22);
    return header;
}

bool writeSkin(const QString &folder)
{
    // Stops at the first failed step, and any files already written stay.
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
    return QFile::encodeName(path).toStdString();
}

// Stored as local 8-bit bytes so the destructor can pass it straight to chdir.
CurrentDirectoryGuard::CurrentDirectoryGuard() : m_folder(bytes(QDir::currentPath())) {}

CurrentDirectoryGuard::~CurrentDirectoryGuard()
{
    // A destructor cannot report failure, so a failed chdir only warns.
    if (chdir(m_folder.c_str()) != 0)
        qWarning("could not go back to %s", m_folder.c_str());
}

} // namespace SkinFixture
