#pragma once

#include <xcb/xcb.h>

#include <cstdint>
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
