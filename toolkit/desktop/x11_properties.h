#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <vector>

// Reading and writing window properties on Qt's own X connection.

// Qt's connection to the X server; null off X11 (offscreen among them).
xcb_connection_t *x11Connection();
// XCB_ATOM_NONE when the server cannot name it.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name);
// A property made of 32-bit items of the given type (atoms, windows); empty if it is missing.
std::vector<uint32_t> readList(xcb_connection_t *connection, xcb_window_t window,
                               xcb_atom_t property, xcb_atom_t type);
xcb_window_t rootWindow(xcb_connection_t *connection);
// The name the running window manager gives itself (_NET_WM_NAME of its check window); empty
// when none says.
std::string windowManagerName(xcb_connection_t *connection);

// The window manager lists the hint or request among those it supports (_NET_SUPPORTED).
bool isSupportedByWindowManager(xcb_connection_t *connection, const char *name);

// Where a request to the window manager comes from. A pager stands for the user, and window
// managers carry its requests out as they are; a program's they may hold back to keep
// the focus where the user is, and flag the window as demanding attention instead.
enum class RequestSource : uint32_t { Program = 1, User = 2 };

// A request about a window, sent to the window manager on the root window: the message's type
// and its data items, as many as the request has (the others are zero).
void sendToWindowManager(xcb_connection_t *connection, xcb_window_t window, const char *type,
                         std::vector<uint32_t> items);
