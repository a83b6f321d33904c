#include "../GuiTest.h"
#include "../XWindowGeometry.h"

#include "app/dialogs/AtlasChooserDialog.h"
#include "app/dialogs/AtlasInstallerDialog.h"
#include "app/dialogs/ApplicationUpdateDialog.h"
#include "app/dialogs/CAboutDlg.h"
#include "app/dialogs/PreferencesDialog.h"
#include "core/Folders.h"
#include "core/ThreadCall.h"
#include "platform/SettingsStore.h"
#include "platform_wx/WxGuiDispatcher.h"
#include "support/LoopbackHttpServer.h"

#include <wx/display.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Describe(const wxRect& rect)
{
    return std::to_string(rect.width) + "x" + std::to_string(rect.height) + " at " + std::to_string(rect.x) + "," +
           std::to_string(rect.y);
}

// The atlases root is an empty folder of the test's own, and the installer
// dialog's atlas list comes from a loopback server.
class DialogPlacementTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        fs::create_directories(folder.Path() / "Atlases" / "Atlases");
        working.emplace(folder.Path().string());
        ResetFolderCaches();
        ThreadCall::SetMainDispatcher(std::make_shared<WxGuiDispatcher>());
        server.Handlers().Get("/Corvane2/atlases.xml", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<atlases><atlas name=\"Alpha\" id=\"1\" version=\"1\" url=\"/none\"/></atlases>",
                                 "text/xml");
        });
        server.Start();
        SettingsStore::Instance().WriteProfileString("Settings", "Host", server.Url(""));
    }

    void TearDown() override
    {
        GuiTest::TearDown();
        working.reset();
    }

    // Shows the dialog and notes where the X server put it once it is on the
    // screen and nothing is left to move it. Shown modally or not, a dialog
    // takes its place alike; without a parent, a modal one would take the
    // application's shown window for one.
    wxRect PlaceOf(wxDialog& dialog)
    {
        dialog.Show();
        EXPECT_TRUE(PumpUntil([&] { return dialog.IsShownOnScreen() && !XScreenRect(dialog).IsEmpty(); }));
        Settle();
        return XScreenRect(dialog);
    }

    TemporaryFolder folder;
    std::optional<ScopedWorkingDirectory> working;
    LoopbackHttpServer server;
};

TEST_F(DialogPlacementTest, DialogsOpenCentredOnTheirParentOrElseOnTheScreen)
{
    struct Dialog
    {
        const char* name;
        std::function<wxDialog*(wxWindow* parent)> make;
    };
    const Dialog dialogs[] = {
        {"atlas chooser", [](wxWindow* parent) { return new AtlasChooserDialog(parent); }},
        {"atlas installer", [](wxWindow* parent) { return new AtlasInstallerDialog(parent, [] {}); }},
        {"preferences", [](wxWindow* parent) { return new PreferencesDialog(parent); }},
        {"about", [](wxWindow* parent) { return new CAboutDlg(parent); }},
        {"application update", [](wxWindow* parent) { return new ApplicationUpdateDialog(parent); }},
    };
    auto expectCentred = [&](const Dialog& d, wxWindow* parent, const wxRect& around) {
        wxDialog* dialog = d.make(parent);
        const wxRect placed = PlaceOf(*dialog);
        dialog->Destroy();
        const wxPoint offCentre =
            (placed.GetPosition() + placed.GetSize() / 2) - (around.GetPosition() + around.GetSize() / 2);
        const std::string where = std::string(d.name) + (parent ? " over its parent " : " alone on ") +
                                  Describe(around) + ": " + Describe(placed);
        EXPECT_LE(std::abs(offCentre.x), 1) << where;
        EXPECT_LE(std::abs(offCentre.y), 1) << where;
    };

    // No window is shown yet, as when the program starts.
    const wxRect screen = wxDisplay(0u).GetClientArea();
    for (const Dialog& d : dialogs)
        expectCentred(d, nullptr, screen);

    // Off the screen's centre, so that the two centres differ, and large
    // enough to centre every dialog on it within the screen.
    wxFrame* parent = MakeShownFrame(wxSize(900, 700));
    parent->Move(100, 60);
    ASSERT_TRUE(PumpUntil([&] { return XScreenRect(*parent).GetPosition() == wxPoint(100, 60); }))
        << Describe(XScreenRect(*parent));
    for (const Dialog& d : dialogs)
        expectCentred(d, parent, XScreenRect(*parent));
}

}
