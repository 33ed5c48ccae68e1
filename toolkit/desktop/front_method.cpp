#include "toolkit/desktop/front_method.h"

#include "toolkit/desktop/x11_properties.h"

#include <QGuiApplication>
#include <QScreen>

#include <optional>

namespace
{

std::optional<FrontMethod> chosenMethod;

// Xwayland names its screens XWAYLAND0, XWAYLAND1, ... in the X server's screen list.
bool isXwayland()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen && screen->name().startsWith(QLatin1String("XWAYLAND"));
}

} // namespace

FrontMethod frontMethod()
{
    if (chosenMethod)
        return *chosenMethod;
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        return FrontMethod::MapAnew;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !isXwayland())
        return FrontMethod::Raise;
    // Asked once: the window manager of an Xwayland server is its compositor's, for good.
    static const bool westonPlaces = [] {
        xcb_connection_t *connection = x11Connection();
        return connection && windowManagerName(connection) == "Weston WM";
    }();
    return westonPlaces ? FrontMethod::MakeAnew : FrontMethod::MapAnew;
}

FrontMethodChoice::FrontMethodChoice(FrontMethod method)
{
    chosenMethod = method;
}

FrontMethodChoice::~FrontMethodChoice()
{
    chosenMethod.reset();
}
