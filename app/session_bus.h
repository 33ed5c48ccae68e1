#pragma once

#include <QByteArray>

// Qt's accessibility bridge asks D-Bus for the session bus as the first window is made, to
// find out whether a screen reader runs. Where no session bus runs, libdbus starts one of its
// own for the display ("autolaunch": dbus-launch and a dbus-daemon), and both outlive the game.
// Where there is no session bus there is no screen reader to talk to either, so the game tells
// libdbus so, in the way dbus-launch(1) gives: any session bus address set means no autolaunch.

// The address the game puts in DBUS_SESSION_BUS_ADDRESS, given the one it was started with and
// XDG_RUNTIME_DIR; empty to leave things as they are: an address that was given, or the user's
// bus socket in the runtime folder, which libdbus finds itself.
QByteArray sessionBusAddressFor(const QByteArray &givenAddress, const QByteArray &runtimeFolder);

// Puts that address in place; to be called before the Qt application object exists.
void sayWhereTheSessionBusIs();
