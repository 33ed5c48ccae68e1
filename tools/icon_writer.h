#pragma once

#include <QImage>
#include <QString>

#include <array>

// The sixteen colours of the classic 4-bit palette, the only ones a 16-colour icon holds.
constexpr std::array<QRgb, 16> SixteenColours = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
};

// Writes a one-picture .ico file in 16 colours (4 bits per pixel plus the 1-bit transparency
// mask). Every pixel takes the nearest palette colour; pixels with alpha below half are
// transparent. Returns false if the file cannot be written.
bool writeSixteenColourIcon(const QImage &picture, const QString &path);
