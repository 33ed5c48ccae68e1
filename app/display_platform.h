#pragma once

#include <QByteArray>

// The game's windows keep their places and their order in front of each other only where the
// display lets a program say so: on X11, and through Xwayland in a Wayland session. Native
// Wayland leaves both to the compositor.

// The Qt platform list the game asks for, given the player's own choice (QT_QPA_PLATFORM, empty
// if none) and the session (XDG_SESSION_TYPE, WAYLAND_DISPLAY). A player's choice stands; in a
// Wayland session the game runs through Xwayland, and natively where there is no Xwayland;
// elsewhere Qt's own default stands (an empty result).
QByteArray displayPlatformFor(const QByteArray &playerChoice, const QByteArray &sessionType,
                              const QByteArray &waylandDisplay);

// Puts that choice in QT_QPA_PLATFORM; to be called before the Qt application object exists.
void chooseDisplayPlatform();
