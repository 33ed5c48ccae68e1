#include "toolkit/desktop/front_method.h"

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
    const bool wayland = QGuiApplication::platformName() == QLatin1String("wayland") ||
                         (QGuiApplication::platformName() == QLatin1String("xcb") && isXwayland());
    return wayland ? FrontMethod::MapAnew : FrontMethod::Raise;
}

FrontMethodChoice::FrontMethodChoice(FrontMethod method)
{
    chosenMethod = method;
}

FrontMethodChoice::~FrontMethodChoice()
{
    chosenMethod.reset();
}
