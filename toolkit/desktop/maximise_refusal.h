#pragma once

class QWidget;

// Keeps a window of fixed size out of the maximised and the full-screen states. Such a window
// tells the window manager or the compositor that it cannot be maximised (its least and
// greatest sizes are the same), yet fluxbox maximises it on request all the same, window
// managers such as xfwm4 and kwin make it full-screen on request, and Qt's own title bar on
// Wayland draws a maximise button whatever the window says and asks the compositor to maximise
// when it is clicked. Either state is taken back at once. On Wayland the window may take the
// size the compositor gives it meanwhile: a window that kept its own size in the maximised
// state would break the protocol, for which weston ends the program.
void refuseMaximisingAndFullScreen(QWidget *window);
