#pragma once

#include "platform/GuiDispatcher.h"

// Delivers worker calls through the application object's event queue. The
// application outlives every window, and every event loop (a modal dialog's
// too) processes its pending events, so a call reaches the GUI thread whichever
// window is up.
class WxGuiDispatcher : public GuiDispatcher
{
public:
    // Create on the GUI thread, once the application object exists.
    WxGuiDispatcher() = default;

protected:
    bool Post(std::function<void()> delivery) override;
};
