#pragma once

#include <QColor>
#include <QImage>

// How one bundled skin looks: the court's surface, its lines and the two paddles.
struct SkinLook {
    const char *folder; // under Skins/
    QRgb surfaceLight;  // the two shades of the court's stripes
    QRgb surfaceDark;
    int stripeWidth; // pixels
    QRgb lineColour;
    bool glowingLines; // lines with a soft halo, as under floodlights
    QRgb leftPaddle;
    QRgb rightPaddle;
};

constexpr SkinLook SkinLooks[] = {
    {"Standard", 0xff3f8f3a, 0xff367f33, 40, 0xfff4f4ec, false, 0xffd9452b, 0xff2b63d9},
    {"Night", 0xff141c3a, 0xff101733, 32, 0xff5ff0ff, true, 0xffff4fd8, 0xffd8ff4f},
};

// The background, exactly 640 x 480: a striped, lightly textured court with its lines.
QImage drawCourt(const SkinLook &look);
// A paddle, exactly 17 x 65, shaded like a round bar.
QImage drawPaddle(QRgb colour);
