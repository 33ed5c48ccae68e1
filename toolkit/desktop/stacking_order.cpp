/*
 * Reads and changes the stacking of the program's windows through Qt's X connection. The X
 * server's window tree gives each widget's frame, the root's child above it, and the root's
 * children in stacking order; sortByStacking ranks widgets by that place. Restacking and
 * activation go to the window manager as a pager's requests when it lists them, and fall back to
 * Qt's raise and activation otherwise. The focus is set directly on the X server, and the active
 * window is read from the root's property.
 */
#include "toolkit/desktop/stacking_order.h"

#include "toolkit/desktop/x11_properties.h"

#include <QHash>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace
{

// The window's ancestor that is a child of the root window: the window manager's frame around
// it, or the window itself where it has none.
xcb_window_t topLevelAncestor(xcb_connection_t *connection, xcb_window_t window)
{
    // Climbs one parent per query; a failed reply, as for a destroyed window, ends the climb with
    // XCB_WINDOW_NONE.
    while (window != XCB_WINDOW_NONE) {
        // xcb allocates the reply with malloc, so std::free releases it.
        const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr),
            &std::free);
        if (!tree)
            return XCB_WINDOW_NONE;
        if (tree->parent == tree->root)
            return window;
        window = tree->parent;
    }
    return XCB_WINDOW_NONE;
}

// The root window's children, bottom to top, as the X server stacks them.
std::vector<xcb_window_t> rootChildren(xcb_connection_t *connection)
{
    const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, rootWindow(connection)),
                             nullptr),
        &std::free);
    if (!tree)
        return {};
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    return std::vector<xcb_window_t>(children,
                                     children + xcb_query_tree_children_length(tree.get()));
}

} // namespace

// The X server's own stacking of the frames, not the window manager's list: fluxbox leaves its
// list as it was when a window is raised.
void sortByStacking(QList<QWidget *> &windows)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const std::vector<xcb_window_t> bottomToTop = rootChildren(connection);
    QHash<QWidget *, qsizetype> places;
    for (QWidget *window : std::as_const(windows)) {
        const auto found =
            std::find(bottomToTop.begin(), bottomToTop.end(),
                      topLevelAncestor(connection, static_cast<xcb_window_t>(window->winId())));
        // A window without a frame among the root's children gets -1 and sorts before every found
        // one, and stable_sort keeps such windows in their given order. With places A 3, B -1, C 1
        // the list becomes B, C, A.
        places.insert(window, found == bottomToTop.end() ? -1 : found - bottomToTop.begin());
    }
    std::stable_sort(windows.begin(), windows.end(),
                     [&places](QWidget *a, QWidget *b) { return places[a] < places[b]; });
}

void stackInOrder(const QList<QWidget *> &bottomToTop)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !isSupportedByWindowManager(connection, "_NET_RESTACK_WINDOW")) {
        // Raised in list order, so the last one raised ends on top.
        for (QWidget *window : bottomToTop)
            window->raise();
        return;
    }
    // From the top down: for A, B, C, first B goes below C, then A below B, and C stays. The data
    // items are the source, the sibling and the stack mode.
    for (qsizetype upper = bottomToTop.size() - 1; upper > 0; --upper) {
        sendToWindowManager(connection, static_cast<xcb_window_t>(bottomToTop[upper - 1]->winId()),
                            "_NET_RESTACK_WINDOW",
                            {static_cast<uint32_t>(RequestSource::User),
                             static_cast<uint32_t>(bottomToTop[upper]->winId()),
                             XCB_STACK_MODE_BELOW});
    }
}

void activateForUser(QWidget *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !isSupportedByWindowManager(connection, "_NET_ACTIVE_WINDOW")) {
        window->activateWindow();
        return;
    }
    sendToWindowManager(connection, static_cast<xcb_window_t>(window->winId()),
                        "_NET_ACTIVE_WINDOW",
                        {static_cast<uint32_t>(RequestSource::User), XCB_CURRENT_TIME});
}

void focusWithoutRaising(QWidget *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    // Should the window become unviewable, the focus reverts to its parent. Flushed, as no reply
    // is awaited to send the request.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT,
                        static_cast<xcb_window_t>(window->winId()), XCB_CURRENT_TIME);
    xcb_flush(connection);
}

bool isActiveOnScreen(QWidget *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return false;
    // xfwm4 writes a second window after the active one.
    const std::vector<uint32_t> active =
        readList(connection, rootWindow(connection), internAtom(connection, "_NET_ACTIVE_WINDOW"),
                 XCB_ATOM_WINDOW);
    // Only the first item counts; a missing or mistyped property gives an empty list and so false.
    return !active.empty() && active.front() == static_cast<uint32_t>(window->winId());
}
