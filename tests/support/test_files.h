#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

// Files the tests write into their temporary folders.
namespace TestFiles
{

// Any bytes under a file name; false if they cannot all be written.
bool writeFile(const QString &path, const QByteArray &bytes);
// A 24-bit bitmap file of one colour, as a paint program would save it.
QByteArray bitmapBytes(int width, int height, const QColor &colour);
bool writeBitmap(const QString &path, int width, int height, const QColor &colour);

} // namespace TestFiles
