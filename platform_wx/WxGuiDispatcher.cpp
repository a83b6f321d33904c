#include "platform_wx/WxGuiDispatcher.h"

#include <wx/app.h>

bool WxGuiDispatcher::Post(std::function<void()> delivery)
{
    // The console base class, so that a console application object serves too.
    wxAppConsole* application = wxAppConsole::GetInstance();
    if (!application)
        return false;
    application->CallAfter(std::move(delivery));
    return true;
}
