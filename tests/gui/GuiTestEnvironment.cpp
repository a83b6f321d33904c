/*
 * Starts one private X server and wx on it before any test runs and shuts both down after the
 * last, registering itself with GoogleTest while static objects are built. SetUp sets the display
 * variables before wxEntryStart so GTK opens the private server, turns wx assertions into nonfatal
 * test failures and makes a GUI event loop active. GetEventLoop hands that loop to the fixtures;
 * TearDown undoes the steps in reverse order.
 */
#include "GuiTestEnvironment.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include <cstdlib>
#include <string>

namespace {

// Null before SetUp and after TearDown; GetEventLoop dereferences it unchecked, so pumping works
// only in between.
wxEventLoopBase* activeLoop = nullptr;

void FailTestOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                      const wxString& message)
{
    const std::string fileName = file.utf8_string();
    // Reported at wx's file and line, not the test's, and the test goes on.
    ADD_FAILURE_AT(fileName.c_str(), line) << "wx assertion \"" << condition.utf8_string() << "\" in "
                                           << function.utf8_string() << ": " << message.utf8_string();
}

// GoogleTest owns the environment from here; the pointer exists only so that registration runs
// during static initialization.
const ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new GuiTestEnvironment);

}

GuiTestEnvironment::GuiTestEnvironment() = default;
GuiTestEnvironment::~GuiTestEnvironment() = default;

void GuiTestEnvironment::SetUp()
{
    server = std::make_unique<XvfbServer>();
    setenv("DISPLAY", server->GetDisplayName().c_str(), 1);
    // The program's GL canvas and its tests speak GLX.
    setenv("GDK_BACKEND", "x11", 1);
    // No accessibility bus: looking for it costs time and leaves D-Bus
    // buffers behind.
    setenv("NO_AT_BRIDGE", "1", 1);
    wxApp::SetInstance(new wxApp);
    int argc = 1;
    char name[] = "gui_tests";
    char* argv[] = {name, nullptr};
    ASSERT_TRUE(wxEntryStart(argc, argv)) << "wx could not start on " << server->GetDisplayName();
    wxSetAssertHandler(FailTestOnAssert);
    loop.reset(new wxGUIEventLoop);
    wxEventLoopBase::SetActive(loop.get());
    activeLoop = loop.get();
}

void GuiTestEnvironment::TearDown()
{
    if (!wxTheApp)
        return;
    // The loop is dropped before wx is cleaned up, and wx before the server it is connected to.
    wxEventLoopBase::SetActive(nullptr);
    activeLoop = nullptr;
    loop.reset();
    wxEntryCleanup();
    server.reset();
}

wxEventLoopBase& GuiTestEnvironment::GetEventLoop()
{
    return *activeLoop;
}
