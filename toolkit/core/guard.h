#pragma once

#include "toolkit/core/application.h"

#include <exception>
#include <stdexcept>

// Runs one event handler. An error that escapes it ends the handler where it was raised, is
// shown in the error box, and the event loop goes on. Nothing is thrown back into Qt.
template <class Handler> void guarded(Handler &&handler) noexcept
{
    try {
        handler();
    } catch (const std::exception &error) {
        if (Application)
            Application->showException(error);
    } catch (...) {
        if (Application)
            Application->showException(std::runtime_error("Unknown error"));
    }
}
