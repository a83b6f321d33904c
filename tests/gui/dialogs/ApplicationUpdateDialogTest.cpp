/*
 * Tests the application update dialog without a real download: a VersionQuery is fed an appcast by
 * hand that offers a build one above the running one, and the dialog is then shown modally.
 * Buttons are pressed by callbacks queued before ShowModal, which run inside its loop and record
 * the message text seen just before the press. The loopback feed handler holds its answer, and
 * SilentListener fails the test if the query ever reports a result. A recording URL launcher
 * captures each address the dialog hands to the browser.
 */
#include "../GuiTest.h"

#include "app/dialogs/ApplicationUpdateDialog.h"
#include "core/ThreadCall.h"
#include "core/UserPreferences.h"
#include "core/VersionQuery.h"
#include "core/VersionQueryListener.h"
#include "platform/SettingsStore.h"
#include "platform_wx/WxGuiDispatcher.h"
#include "support/LoopbackHttpServer.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/stattext.h>

#include <algorithm>
#include <string>

namespace {

using namespace std::chrono_literals;

// Any report from the query is a failure, because the only feed the query should use is the one
// the test passes to DataReceived.
class SilentListener : public VersionQueryListener
{
public:
    void VersionQueryCompleted(VersionQuery*) override { ADD_FAILURE() << "the feed was held"; }
    void VersionQueryFailed(VersionQuery*, const std::string&) override { ADD_FAILURE() << "the feed was held"; }
};

// A version query whose feed the test hands over itself, while the server
// holds its own answer until the query is cancelled.
class ApplicationUpdateDialogTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ThreadCall::SetMainDispatcher(std::make_shared<WxGuiDispatcher>());
        SetUrlLauncher(browser);
        // Holding "feed" keeps a network fetch of the appcast from completing during the test;
        // TearDown's ReleaseAll lets it end.
        server.Handlers().Get("/Corvane2/windows-appcast.xml", [this](const httplib::Request&, httplib::Response& response) {
            server.Hold("feed");
            response.set_content("<rss/>", "application/rss+xml");
        });
        server.Start();
        // Points the host setting at the loopback server, so any feed request reaches the holding
        // handler above.
        SettingsStore::Instance().WriteProfileString("Settings", "Host", server.Url(""));
    }

    void TearDown() override
    {
        server.ReleaseAll();
        GuiTest::TearDown();
    }

    VersionQuery* QueryOffering(const std::string& url)
    {
        auto* query = new VersionQuery(&listener);
        // The offered build is the current build number plus one, e.g. 1200 gives sparkle:version
        // 1201, so the feed counts as newer; the short version string supplies the "9.5" in the
        // message.
        std::string feed = "<rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel><item>"
                           "<enclosure url=\"" + url + "\" sparkle:version=\"" +
                           std::to_string(UserPreferences::Instance()->GetBuildNumber() + 1) +
                           "\" sparkle:shortVersionString=\"9.5\" length=\"100\"/></item></channel></rss>";
        // Passes the feed straight to the query as if it had been downloaded.
        query->DataReceived(reinterpret_cast<const unsigned char*>(feed.data()), static_cast<int>(feed.size()));
        return query;
    }

    // Presses a button of the modal dialog from inside its loop, noting the
    // message shown just before.
    void PressWhenShown(ApplicationUpdateDialog& dialog, int button, std::string* shownBefore)
    {
        // CallAfter only runs once the event loop turns, which happens inside ShowModal; callbacks
        // queued one after another run in that order.
        wxTheApp->CallAfter([&dialog, button, shownBefore] {
            // The text is wrapped to the dialog's width.
            *shownBefore = dialog.FindWindow(1044)->GetLabel().utf8_string();
            // Line breaks become spaces so the expected sentences match whatever the wrapping.
            std::replace(shownBefore->begin(), shownBefore->end(), '\n', ' ');
            wxCommandEvent click(wxEVT_BUTTON, button);
            click.SetEventObject(dialog.FindWindow(button));
            // The event is processed synchronously on the button's handler, as a click would be.
            dialog.FindWindow(button)->GetEventHandler()->ProcessEvent(click);
        });
    }

    std::shared_ptr<RecordingUrlLauncher> browser = std::make_shared<RecordingUrlLauncher>();
    SilentListener listener;
    LoopbackHttpServer server;
};

TEST_F(ApplicationUpdateDialogTest, OffersTheNewVersionAndOpensItsAddressInTheBrowser)
{
    VersionQuery* query = QueryOffering("https://downloads.example/corvane/Corvane-9.5.exe");
    ApplicationUpdateDialog dialog;
    EXPECT_EQ(dialog.GetTitle(), "Application Update");
    dialog.SetVersionQuery(query);
    std::string offered;
    PressWhenShown(dialog, wxID_OK, &offered);
    // ShowModal returns the id of the button that ended the modal loop.
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    query->Cancel();

    EXPECT_EQ(offered, "Corvane version 9.5 is available. You are currently using version " +
                           UserPreferences::Instance()->GetVersion() + ". Do you want to install this update?");
    EXPECT_EQ(browser->opened, std::vector<std::string>{"https://downloads.example/corvane/Corvane-9.5.exe"});
}

TEST_F(ApplicationUpdateDialogTest, AnAddressThatIsNoWebAddressIsNotOpened)
{
    VersionQuery* query = QueryOffering("file:///home/user/Corvane-9.5.exe");
    ApplicationUpdateDialog dialog;
    dialog.SetVersionQuery(query);
    std::string offered;
    std::string afterwards;
    PressWhenShown(dialog, wxID_OK, &offered);
    // The OK press on a file address does not close the dialog; the second callback reads the
    // error it shows and then ends the loop with Cancel.
    PressWhenShown(dialog, wxID_CANCEL, &afterwards);
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    query->Cancel();

    EXPECT_EQ(afterwards, "Could not download Corvane. Could not interpret download URL");
    EXPECT_TRUE(browser->opened.empty());
}

}
