/*
 * Picks the Qt platform list from the player's setting and the session, and writes it to
 * QT_QPA_PLATFORM only when there is something to write.
 */
#include "app/display_platform.h"

#include <QtGlobal>

namespace
{

constexpr char platformVariable[] = "QT_QPA_PLATFORM";

} // namespace

QByteArray displayPlatformFor(const QByteArray &playerChoice, const QByteArray &sessionType,
                              const QByteArray &waylandDisplay)
{
    if (!playerChoice.isEmpty())
        return playerChoice;
    // Either sign is enough: XDG_SESSION_TYPE "x11" with WAYLAND_DISPLAY set still gives
    // "xcb;wayland".
    if (sessionType == "wayland" || !waylandDisplay.isEmpty())
        return QByteArrayLiteral("xcb;wayland"); // tried in that order
    return {};
}

void chooseDisplayPlatform()
{
    const QByteArray platform = displayPlatformFor(
        qgetenv(platformVariable), qgetenv("XDG_SESSION_TYPE"), qgetenv("WAYLAND_DISPLAY"));
    // An empty choice leaves the variable unset, so Qt's default stands.
    if (!platform.isEmpty())
        qputenv(platformVariable, platform);
}
