/*
 * Thin wrappers over xcb on Qt's own X connection, each of which waits at once for its reply and
 * frees it with std::free. Any failure gives an empty or none value rather than an error, which
 * callers test. The window manager's name and its supported list are read through readList,
 * internAtom and rootWindow. Requests go out as client messages on the root window.
 */
#include "toolkit/desktop/x11_properties.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

xcb_connection_t *x11Connection()
{
    // qGuiApp is null before the application exists, and the interface is null on any platform but
    // xcb.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    // With only_if_exists zero the server makes the atom if need be, so none comes only from a
    // failed request.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<uint32_t> readList(xcb_connection_t *connection, xcb_window_t window,
                               xcb_atom_t property, xcb_atom_t type)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, type, 0, 4096);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    // On a type mismatch the server sends the actual type and no value, so the type is checked as
    // well as the item size.
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto *items = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(items, items + reply->value_len);
}

xcb_window_t rootWindow(xcb_connection_t *connection)
{
    // The first screen's root only.
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen ? screen->root : xcb_window_t{XCB_WINDOW_NONE};
}

std::string windowManagerName(xcb_connection_t *connection)
{
    const std::vector<uint32_t> check =
        readList(connection, rootWindow(connection),
                 internAtom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    const xcb_atom_t utf8 = internAtom(connection, "UTF8_STRING");
    if (check.empty() || utf8 == XCB_ATOM_NONE)
        return {};
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        connection, 0, check.front(), internAtom(connection, "_NET_WM_NAME"), utf8, 0, 256);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 8 || reply->type != utf8)
        return {};
    const auto *text = static_cast<const char *>(xcb_get_property_value(reply.get()));
    // The text has no terminator; its length comes from the reply.
    return std::string(text, static_cast<size_t>(xcb_get_property_value_length(reply.get())));
}

bool isSupportedByWindowManager(xcb_connection_t *connection, const char *name)
{
    const xcb_atom_t wanted = internAtom(connection, name);
    const std::vector<uint32_t> supported =
        readList(connection, rootWindow(connection), internAtom(connection, "_NET_SUPPORTED"),
                 XCB_ATOM_ATOM);
    return wanted != XCB_ATOM_NONE &&
           std::find(supported.begin(), supported.end(), wanted) != supported.end();
}

void sendToWindowManager(xcb_connection_t *connection, xcb_window_t window, const char *type,
                         std::vector<uint32_t> items)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = internAtom(connection, type);
    // Pads with zeros, or cuts, to the five items a message holds: {2, 0} becomes {2, 0, 0, 0, 0}.
    items.resize(5);
    std::copy(items.begin(), items.end(), message.data.data32);
    // Not propagated, and sent with the masks a window manager selects on the root, so that it
    // gets the request.
    xcb_send_event(connection, 0, rootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}
