#pragma once

#include "test_files.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <string>

// Small helpers that build skin folders for the tests.
namespace SkinFixture
{

using TestFiles::bitmapBytes;
using TestFiles::writeBitmap;
using TestFiles::writeFile;

// A bitmap file header and info header that claim a picture of the given size, and no pixels.
QByteArray bitmapHeaderOnly(int width, int height);

// A full skin: background, left and right paddle in three colours.
bool writeSkin(const QString &folder);

// The colour a picture holds at its top-left corner, or an invalid colour for no picture.
QColor cornerColour(const QImage &picture);

std::string bytes(const QString &path);

// Puts the current directory back where it was when the guard was made.
class CurrentDirectoryGuard
{
public:
    CurrentDirectoryGuard();
    ~CurrentDirectoryGuard();
    CurrentDirectoryGuard(const CurrentDirectoryGuard &) = delete;
    CurrentDirectoryGuard &operator=(const CurrentDirectoryGuard &) = delete;

private:
    std::string m_folder;
};

inline const QColor BackgroundColour{0x20, 0x80, 0x30};
inline const QColor LeftPaddleColour{0x10, 0x20, 0xc0};
inline const QColor RightPaddleColour{0xc0, 0x20, 0x10};

} // namespace SkinFixture
