#pragma once

#include "core/UserMessages.h"

#include <exception>

// Runs the body of a wx event handler; nothing may escape into the toolkit's
// event loop, so a failure becomes an error box.
template <typename Body>
void RunGuardedHandler(Body&& body)
{
    try {
        body();
    } catch (const std::exception& error) {
        ShowErrorMessage(error.what());
    } catch (...) {
        ShowErrorMessage("An unexpected error occurred.");
    }
}
