#pragma once

#include <QImage>

#include <array>

// The sizes at which the desktop's icon theme gets the program icon, in pixels.
constexpr std::array<int, 6> ThemeIconSizes = {16, 32, 48, 64, 128, 256};

// The program icon redrawn for the icon theme at one of those sizes: the same court, net,
// paddles and ball, laid out on a 32-unit grid and snapped to whole pixels at each size, so
// that no edge is blurred. From 48 pixels up the ball is round and the surfaces are shaded.
QImage drawThemeIcon(int size);
