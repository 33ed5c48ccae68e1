/*
 * Gives a top-level window on X11 the window manager's skip-taskbar state, so it has no taskbar
 * entry. keepOffTaskbar looks both atoms up by name, reads the window's current _NET_WM_STATE
 * list, and, unless skip-taskbar is already in it, writes the list back with it appended and
 * flushes the connection. Without an X connection, for a widget that is not a window, or if either
 * atom cannot be looked up, it does nothing.
 */
#include "toolkit/taskbar_entry.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

// Returns XCB_ATOM_NONE when the server gives no reply; the reply is released with free, as xcb
// allocates it.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<xcb_atom_t> readStates(xcb_connection_t *connection, xcb_window_t window,
                                   xcb_atom_t stateAtom)
{
    // Asks for up to 1024 32-bit items; a missing reply, or one that is not a 32-bit atom list,
    // gives an empty list.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, stateAtom, XCB_ATOM_ATOM, 0, 1024);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return {};
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    return std::vector<xcb_atom_t>(atoms, atoms + reply->value_len);
}

} // namespace

void keepOffTaskbar(QWidget *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Other platforms (offscreen among them) may answer without an X connection.
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window->isWindow())
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // Qt keeps the states it finds on a window that is not yet mapped and adds its own.
    const xcb_atom_t stateAtom = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (stateAtom == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;
    std::vector<xcb_atom_t> states = readStates(connection, id, stateAtom);
    for (const xcb_atom_t state : states) {
        if (state == skipTaskbar)
            return;
    }
    // The whole list is written back with REPLACE, so the states already there are kept alongside
    // the new one.
    states.push_back(skipTaskbar);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, stateAtom, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    xcb_flush(connection);
}
