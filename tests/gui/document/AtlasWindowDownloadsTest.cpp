/*
 * Tests downloads of data-set archives into an atlas window's document. It covers the status text
 * counting pending downloads down to Ready, the stop button, cancelling by Stop or by closing the
 * window, and how failures, bodies that are not data sets and arrivals without a model are
 * reported and counted. Held routes let a test decide when each response goes out, so pending
 * counts and status texts can be checked between releases. Tests wait on the document's pending
 * count; only where nothing should arrive do they pump for a fixed time.
 */
#include "../AtlasWindowFixture.h"

#include "app/frame/CMainFrame.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"
#include "platform/MessageBoxes.h"

#include "support/LoopbackHttpServer.h"

#include <wx/app.h>
#include <wx/statusbr.h>
#include <wx/toplevel.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Notes what the status bar said when each error box came up.
class StatusNotingMessageBoxes : public MessageBoxes
{
public:
    // Pairs an error text with the status-bar text read at the moment the error was shown; the
    // defaulted equality compares both.
    struct Shown
    {
        std::string text;
        std::string status;
        bool operator==(const Shown&) const = default;
    };

    void ShowError(const std::string& text) override { shown.push_back({text, status()}); }
    // Any yes-or-no question is answered no, and it is not recorded.
    bool AskYesNo(const std::string&) override { return false; }

    // Must be set before the first error, because ShowError calls it without checking.
    std::function<std::string()> status;
    std::vector<Shown> shown;
};

// Data-set archives from a loopback server: "/data/NAME" answers the file
// NAME at once, "/held/KEY/NAME" once the test releases KEY, "/missing"
// with 404.
class AtlasWindowDownloadsTest : public AtlasWindowTest
{
protected:
    void SetUp() override
    {
        AtlasWindowTest::SetUp();
        // Made before the server's threads ask for them.
        DataSetFile("damaged.xpz");
        auto& handlers = server.Handlers();
        // matches[1] is "data" or "held/KEY", matches[2] is the key of a held request, and
        // matches[3] is the file name. A held request waits in Hold until the test releases its
        // key, then answers the file read at that moment.
        handlers.Get(R"(/(data|held/(\w+))/([\w.-]+))", [this](const httplib::Request& request,
                                                               httplib::Response& response) {
            if (request.matches[1] != "data")
                server.Hold(request.matches[2]);
            response.set_content(ReadFile(DataSetFile(request.matches[3])), "application/zip");
        });
        handlers.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("no such data set", "text/plain");
        });
        server.Start();
    }

    void TearDown() override
    {
        // Held requests are released before the base teardown, so none is still waiting when the
        // fixture goes.
        server.ReleaseAll();
        AtlasWindowTest::TearDown();
    }

    std::string Status() const { return frame->GetStatusBar()->GetStatusText(0).utf8_string(); }
    // The stop button is found by the stop command's id.
    bool StopShown() const { return frame->FindWindow(CMainFrame::kStopCommand)->IsShown(); }
    int Pending() const { return DocumentOf()->GetPendingDownloadCount(); }
    // Waits until exactly count downloads remain, not merely until fewer do.
    bool PumpUntilPending(int count) { return PumpUntil([&] { return Pending() == count; }); }

    LoopbackHttpServer server;
};

TEST_F(AtlasWindowDownloadsTest, TheStatusCountsDownloadsDownToReadyAsEachAddsItsDataSet)
{
    InstallAtlases({9001});
    OpenAtlasWindow(9001);
    CCorvaneDoc& document = *DocumentOf();
    const float linkColour[3] = {0.25f, 0.5f, 1.0f};
    document.FetchDataSet(server.Url("/held/a/9001-first.xpz").c_str(), nullptr);
    document.FetchDataSet(server.Url("/held/b/9001-second.xpz").c_str(), nullptr);
    // The third fetch asks for the first archive again, this time with a colour.
    document.FetchDataSet(server.Url("/held/c/9001-first.xpz").c_str(), linkColour);
    // The status counts all three as soon as they are asked for, before any answer has come.
    EXPECT_EQ(Status(), "Downloading data (3 remaining)");
    EXPECT_TRUE(StopShown());
    // All three requests must be waiting at the server before any is released, so that each
    // release finishes exactly one.
    ASSERT_TRUE(server.WaitForHeldArrivals(3, 5s));

    // The count is written while more than one download remains: at 2 it shows "(2 remaining)", at
    // 1 a plain ellipsis, and at 0 Ready.
    const std::pair<const char*, const char*> steps[] = {
        {"a", "Downloading data (2 remaining)"}, {"b", "Downloading data..."}, {"c", "Ready"}};
    int pending = 3;
    for (const auto& [key, status] : steps) {
        server.Release(key);
        ASSERT_TRUE(PumpUntilPending(--pending)) << key;
        EXPECT_EQ(Status(), status);
    }
    EXPECT_FALSE(StopShown());
    EXPECT_TRUE(messageBoxes->shown.empty());

    // The third brought a data set that was loaded already: its colour goes
    // to the loaded one.
    BrainExpressionModel& model = *ModelOf();
    ASSERT_EQ(model.GetGeneCount(), 2);
    // Ids 90000 and 90010 come from the two distinct archives, in the order they were released.
    EXPECT_EQ(model.GetGene(0)->GetId(), 90000);
    EXPECT_EQ(model.GetGene(1)->GetId(), 90010);
    EXPECT_EQ(model.GetGene(0)->color, (std::array<float, 3>{0.25f, 0.5f, 1.0f}));
}

TEST_F(AtlasWindowDownloadsTest, StopCancelsEveryDownloadAndWritesReady)
{
    InstallAtlases({9001});
    OpenAtlasWindow(9001);
    // Stop with nothing pending still replaces whatever the status said with Ready.
    frame->SetStatusText(std::string("something else"));
    ASSERT_TRUE(frame->GetCommandRoute().Run(CMainFrame::kStopCommand));
    EXPECT_EQ(Status(), "Ready");

    DocumentOf()->FetchDataSet(server.Url("/held/a/9001-first.xpz").c_str(), nullptr);
    DocumentOf()->FetchDataSet(server.Url("/held/b/9001-second.xpz").c_str(), nullptr);
    ASSERT_TRUE(server.WaitForHeldArrivals(2, 5s));
    // Stop drops both pending downloads at once, before the server has answered either.
    frame->GetCommandRoute().Run(CMainFrame::kStopCommand);
    EXPECT_EQ(Pending(), 0);
    EXPECT_EQ(Status(), "Ready");
    EXPECT_FALSE(StopShown());

    // Answers released after Stop reach no model: after 300 ms of pumping no data set has been
    // added.
    server.ReleaseAll();
    PumpFor(300ms);
    EXPECT_EQ(ModelOf()->GetGeneCount(), 0);
    EXPECT_TRUE(messageBoxes->shown.empty());
}

// The closed window's document cancels its downloads: nothing reaches it
// once it is gone.
TEST_F(AtlasWindowDownloadsTest, ClosingTheWindowCancelsItsDownloads)
{
    InstallAtlases({9001});
    OpenAtlasWindow(9001);
    DocumentOf()->FetchDataSet(server.Url("/held/a/9001-first.xpz").c_str(), nullptr);
    ASSERT_TRUE(server.WaitForHeldArrivals(1, 5s));
    frame->Close();
    frame = nullptr;
    // Closed windows are deleted when the application is next idle.
    for (int round = 0; round < 10 && !wxTopLevelWindows.empty(); ++round)
        wxTheApp->ProcessIdle();
    ASSERT_TRUE(wxTopLevelWindows.empty());

    // Once the window is gone, releasing its download must bring no error box.
    server.ReleaseAll();
    PumpFor(300ms);
    EXPECT_TRUE(messageBoxes->shown.empty());
}

TEST_F(AtlasWindowDownloadsTest, EachFailureIsShownAfterTheStatusHasItsNewCount)
{
    InstallAtlases({9001});
    OpenAtlasWindow(9001);
    auto boxes = std::make_shared<StatusNotingMessageBoxes>();
    // The status is read through the test at the moment each error box comes up.
    boxes->status = [this] { return Status(); };
    SetMessageBoxes(boxes);

    DocumentOf()->FetchDataSet(server.Url("/missing").c_str(), nullptr);
    DocumentOf()->FetchDataSet(server.Url("/missing").c_str(), nullptr);
    ASSERT_TRUE(PumpUntilPending(0));
    ASSERT_EQ(boxes->shown.size(), 2u);
    // With two failures, the first box comes after the count has dropped to one, so the status has
    // no number, and the second after it has reached none.
    EXPECT_EQ(boxes->shown[0].status, "Downloading data...");
    EXPECT_EQ(boxes->shown[1].status, "Ready");
    EXPECT_FALSE(boxes->shown[0].text.empty());
    EXPECT_EQ(ModelOf()->GetGeneCount(), 0);
}

TEST_F(AtlasWindowDownloadsTest, ABodyThatIsNoDataSetIsReportedAndCountedDone)
{
    InstallAtlases({9001});
    OpenAtlasWindow(9001);
    DocumentOf()->FetchDataSet(server.Url("/data/damaged.xpz").c_str(), nullptr);
    ASSERT_TRUE(PumpUntilPending(0));
    ASSERT_EQ(messageBoxes->shown.size(), 1u);
    // rfind at position 0 checks that the text starts with the prefix.
    EXPECT_EQ(messageBoxes->shown[0].text.rfind("Unable to load data. ", 0), 0u) << messageBoxes->shown[0].text;
    EXPECT_EQ(Status(), "Ready");
}

// The mouse atlas's gene data sets name a project that is not the atlas's
// own but one of its URL sets; its experiments name the atlas's project.
TEST_F(AtlasWindowDownloadsTest, TheMouseAtlasWindowTakesItsGeneDataSetsAndExperiments)
{
    InstallAtlases({9001, 378});
    OpenAtlasWindow(378);
    DocumentOf()->FetchDataSet(server.Url("/data/378-first.xpz").c_str(), nullptr);
    DocumentOf()->FetchDataSet(server.Url("/data/378-experiment.xpz").c_str(), nullptr);
    ASSERT_TRUE(PumpUntilPending(0));
    EXPECT_TRUE(messageBoxes->shown.empty()) << messageBoxes->shown[0].text;
    EXPECT_EQ(ModelOf()->GetGeneCount(), 2);
}

// After a cancelled atlas choice the window has no model: what arrives then
// is dropped.
TEST_F(AtlasWindowDownloadsTest, ADownloadThatArrivesWithoutModelIsDroppedAndCountedDone)
{
    InstallAtlases({9001, 378});
    OpenAtlasWindow(9001);
    DocumentOf()->FetchDataSet(server.Url("/held/a/9001-first.xpz").c_str(), nullptr);
    ASSERT_TRUE(server.WaitForHeldArrivals(1, 5s));
    chosenAtlasIndex = -1;
    // The held download is already under way when the cancelled choice drops the model.
    ASSERT_FALSE(DocumentOf()->OnNewDocument());
    EXPECT_EQ(Pending(), 1) << "downloads outlive the model";

    server.Release("a");
    ASSERT_TRUE(PumpUntilPending(0));
    EXPECT_EQ(Status(), "Ready");
    EXPECT_TRUE(messageBoxes->shown.empty());
}

TEST_F(AtlasWindowDownloadsTest, AMicroarrayRequestNeedsTheWindowsAtlas)
{
    InstallAtlases({9001, 378});
    OpenAtlasWindow(9001);
    // A cancelled choice leaves the document without a model before the request is made.
    chosenAtlasIndex = -1;
    DocumentOf()->OnNewDocument();
    try {
        // Without a model the request throws at once and starts no download, so the pending count
        // stays at 0.
        DocumentOf()->FetchMicroarrayData(server.Url("/missing").c_str(), 0, 0, 0);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Could not download microarray data.");
    }
    EXPECT_EQ(Pending(), 0);
}

} // namespace
