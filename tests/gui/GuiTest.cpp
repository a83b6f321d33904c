#include "GuiTest.h"

#include "GuiTestEnvironment.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>

void GuiTest::SetUp()
{
    ASSERT_NE(wxTheApp, nullptr) << "wx did not start";
    environment.Set("XDG_CONFIG_HOME", settingsHome.Path().string());
    ResetProcessState();
    SetMessageBoxes(messageBoxes);
    SetClipboard(clipboard);
}

void GuiTest::TearDown()
{
    for (wxWindow* window : wxTopLevelWindows)
        window->Destroy();
    // Destroyed windows go at the next idle time.
    for (int round = 0; round < 10 && !wxTopLevelWindows.empty(); ++round)
        wxTheApp->ProcessIdle();
    PumpPending();
    ResetProcessState();
}

wxFrame* GuiTest::MakeShownFrame(wxSize clientSize)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Corvane 2 test");
    frame->SetClientSize(clientSize);
    frame->Show();
    PumpUntil([&] { return frame->IsShownOnScreen() && frame->GetClientSize() == clientSize; });
    return frame;
}

bool GuiTest::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    wxEventLoopBase& loop = GuiTestEnvironment::GetEventLoop();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        wxTheApp->ProcessPendingEvents();
        loop.DispatchTimeout(5);
    }
    return true;
}

void GuiTest::PumpPending()
{
    wxEventLoopBase& loop = GuiTestEnvironment::GetEventLoop();
    wxTheApp->ProcessPendingEvents();
    while (loop.Pending())
        loop.Dispatch();
    wxTheApp->ProcessPendingEvents();
}
