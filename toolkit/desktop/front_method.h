#pragma once

// How a window already on the screen is brought to the front of the others.
enum class FrontMethod {
    // Ask the window manager to raise it and give it the focus (X11 window managers do).
    Raise,
    // Take it off the screen and map it again: a newly mapped window comes on top everywhere.
    // For Wayland compositors, which may ignore a program's request to raise a window, natively
    // and for Xwayland's windows alike (weston does).
    MapAnew,
};

// The display server decides, unless a test has chosen.
FrontMethod frontMethod();

// A test's choice, for as long as the object lives.
class FrontMethodChoice
{
public:
    explicit FrontMethodChoice(FrontMethod method);
    ~FrontMethodChoice();
    FrontMethodChoice(const FrontMethodChoice &) = delete;
    FrontMethodChoice &operator=(const FrontMethodChoice &) = delete;
};
