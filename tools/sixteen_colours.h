#pragma once

#include <QRgb>

#include <array>

// The sixteen colours of the classic 4-bit palette: the program icon is drawn in these alone, so
// that it keeps the crisp look of a 16-colour icon.
constexpr std::array<QRgb, 16> SixteenColours = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
};
