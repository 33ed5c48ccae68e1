#include "toolkit/desktop/stacking_order.h"

#include "toolkit/desktop/x11_properties.h"

#include <QWidget>

#include <algorithm>

void sortByStacking(QList<QWidget *> &windows)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const xcb_atom_t stacking = internAtom(connection, "_NET_CLIENT_LIST_STACKING");
    if (stacking == XCB_ATOM_NONE)
        return;
    const std::vector<uint32_t> bottomToTop =
        readList(connection, rootWindow(connection), stacking, XCB_ATOM_WINDOW);
    const auto place = [&bottomToTop](QWidget *window) {
        const auto found = std::find(bottomToTop.begin(), bottomToTop.end(),
                                     static_cast<uint32_t>(window->winId()));
        return found == bottomToTop.end() ? -1 : found - bottomToTop.begin();
    };
    std::stable_sort(windows.begin(), windows.end(),
                     [&place](QWidget *a, QWidget *b) { return place(a) < place(b); });
}
