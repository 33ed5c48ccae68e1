/*
 * Adds the skip-taskbar state to the window's _NET_WM_STATE list, keeping the states already
 * there, and writes nothing if it is present or either atom is missing.
 */
#include "toolkit/desktop/taskbar_entry.h"

#include "toolkit/desktop/x11_properties.h"

#include <QWidget>

#include <algorithm>

void keepOffTaskbar(QWidget *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window->isWindow())
        return;
    // winId makes the native window if there is none yet.
    const auto id = static_cast<xcb_window_t>(window->winId());
    // Qt keeps the states it finds on a window that is not yet mapped and adds its own.
    const xcb_atom_t stateAtom = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (stateAtom == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;
    std::vector<uint32_t> states = readList(connection, id, stateAtom, XCB_ATOM_ATOM);
    if (std::find(states.begin(), states.end(), skipTaskbar) != states.end())
        return;
    states.push_back(skipTaskbar);
    // Replace writes the whole list back, the old states and the new one.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, stateAtom, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    xcb_flush(connection);
}
