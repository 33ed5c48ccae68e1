#pragma once

// How a window already on the screen is brought to the front of the others.
enum class FrontMethod {
    // Ask the window manager to raise it and give it the focus (X11 window managers do).
    Raise,
    // Take it off the screen and map it again: a newly mapped window comes on top everywhere.
    // For Wayland compositors, which may ignore a program's request to raise a window, natively
    // and for Xwayland's windows alike (weston does).
    MapAnew,
    // As MapAnew, with a new native window made in the old one's place. Weston's window manager
    // for Xwayland puts a window mapped again where its old frame stood, as if that were the
    // window's own place, so that it drifts by the frame's margin each time; a new window it
    // puts where it was made.
    MakeAnew,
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
