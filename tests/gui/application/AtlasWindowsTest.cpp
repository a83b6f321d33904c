/*
 * Tests AtlasWindows, which opens and finds the application's atlas windows and follows links
 * whose query names an atlas, data sets and display settings. SetUp starts a loopback server whose
 * /data/NAME route answers the bytes of DataSetFile(NAME), then builds AtlasWindows over the base
 * fixture's windows with a callback that counts accepted download offers. TearDown drops
 * AtlasWindows before the base fixture closes the windows. Message boxes go to the scripted
 * backend, so tests read what would have been shown and queue answers to questions; data sets load
 * in the background, so gene counts are awaited.
 */
#include "../AtlasWindowFixture.h"

#include "app/application/AtlasWindows.h"
#include "app/frame/CMainFrame.h"
#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "core/Utf16Text.h"
#include "data/BrainExpressionModel.h"
#include "data/BrainExpressionModelListener.h"
#include "data/GeneExpression.h"

#include "support/LoopbackHttpServer.h"

#include <wx/app.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Kind = ScriptedMessageBoxes::Shown::Kind;

class RefreshCounter : public BrainExpressionModelListener
{
public:
    // Counts only kEventRefreshRequested; the comparison adds 1 or 0.
    void OnModelChanged(int event, BrainExpressionModel*, int) override { refreshes += event == kEventRefreshRequested; }

    int refreshes = 0;
};

// The whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Atlas windows opened and found as the application does, and links whose
// data sets come from a loopback server: "/data/NAME" answers the file NAME.
class AtlasWindowsTest : public AtlasWindowTest
{
protected:
    void SetUp() override
    {
        AtlasWindowTest::SetUp();
        // Made before the server's threads ask for them.
        DataSetFile("9001-first.xpz");
        // The handler runs on the server's threads; the capture allows only word characters, dots
        // and dashes, so a name holding a slash never matches.
        server.Handlers().Get(R"(/data/([\w.-]+))", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(ReadFile(DataSetFile(request.matches[1])), "application/zip");
        });
        server.Start();
        atlasWindows = std::make_unique<AtlasWindows>(*windows, [this] { ++downloadOffersAccepted; });
    }

    void TearDown() override
    {
        // AtlasWindows goes first, while the windows it refers to still exist.
        atlasWindows.reset();
        AtlasWindowTest::TearDown();
    }

    // A link to the loopback server for an atlas, with more of the query.
    std::string Link(int atlasId, const std::string& query) const
    {
        return "zeph" + server.Url("/data").substr(4) + "?atlas=" + std::to_string(atlasId) + query;
    }
    void OpenLink(const std::string& link) { atlasWindows->OpenUrl(Utf8ToUtf16(link)); }

    static std::string AtlasName(int atlasId) { return AtlasSet::FindAtlas(atlasId)->GetName(); }
    // Sends the activation straight to the frame's handler, so the test alone sets the order of
    // activation.
    static void Activate(CMainFrame* activated)
    {
        wxActivateEvent event(wxEVT_ACTIVATE, true, activated->GetId());
        event.SetEventObject(activated);
        activated->GetEventHandler()->ProcessEvent(event);
    }
    // -1 for a window that has no model.
    static int AtlasOf(CMainFrame* shown)
    {
        CCorvaneDoc* document = dynamic_cast<CCorvaneDoc*>(shown->GetActiveDocument());
        return document->GetModelPointer() ? document->GetModelPointer()->GetAtlas()->GetId() : -1;
    }
    bool PumpUntilGenes(CMainFrame* of, int count)
    {
        return PumpUntil([&] { return ModelOf(of)->GetGeneCount() == count; });
    }

    LoopbackHttpServer server;
    std::unique_ptr<AtlasWindows> atlasWindows;
    int downloadOffersAccepted = 0;
};

// A link for an atlas with an open window loads into that window and raises it; once that window
// is gone, a link for its atlas opens a new one, which leads Frames while the other window stays
// on top.
TEST_F(AtlasWindowsTest, ALinkReusesTheWindowOfItsAtlasAndOpensOneForAnotherAtlas)
{
    InstallAtlases({9001, 378});
    CMainFrame* first = OpenAtlasWindow(9001);
    CMainFrame* second = OpenAtlasWindow(378);
    // The second window is on top, so the link must raise the first itself.
    wxTheApp->SetTopWindow(second);

    OpenLink(Link(9001, "&datasets=9001-first.xpz"));
    EXPECT_EQ(wxTheApp->GetTopWindow(), first);
    EXPECT_EQ(OpenFrames().size(), 2u);
    ASSERT_TRUE(PumpUntilGenes(first, 1));
    EXPECT_EQ(ModelOf(first)->GetGene(0)->GetId(), 90000);
    EXPECT_EQ(ModelOf(second)->GetGeneCount(), 0);

    second->Destroy();
    // Handles what the closing queued before the next link arrives.
    PumpPending();
    OpenLink(Link(378, "&datasets=378-first.xpz"));
    ASSERT_EQ(OpenFrames().size(), 2u);
    CMainFrame* opened = OpenFrames().back();
    EXPECT_EQ(AtlasOf(opened), 378);
    EXPECT_EQ(wxTheApp->GetTopWindow(), first);
    EXPECT_EQ(atlasWindows->Frames().front(), opened);
    EXPECT_TRUE(PumpUntilGenes(opened, 1));
    EXPECT_EQ(ModelOf(first)->GetGeneCount(), 1);
    EXPECT_EQ(messageBoxes->shown.size(), 0u);
}

// A link whose atlas and data sets disagree: each data set is read against
// the atlas it names and refused by the link's window.
TEST_F(AtlasWindowsTest, ALinkDataSetOfAnotherAtlasIsRefusedByTheLinksWindow)
{
    struct Case
    {
        int linkAtlas;
        const char* dataSet;
        int dataSetAtlas;
    };
    // Each case pairs a link's atlas with a data set made for another; the message names the data
    // set's atlas first, then the link's.
    const Case cases[] = {{350, "378-first.xpz", 378}, {350, "378-experiment.xpz", 378}, {378, "350-first.xpz", 350}};
    InstallAtlases({350, 378});
    for (const Case& each : cases) {
        SCOPED_TRACE(each.dataSet);
        messageBoxes->shown.clear();
        OpenLink(Link(each.linkAtlas, std::string("&datasets=") + each.dataSet));
        // The refusal comes only after the data set has been fetched and read, so it is awaited.
        ASSERT_TRUE(PumpUntil([&] { return !messageBoxes->shown.empty(); }));
        const std::vector<ScriptedMessageBoxes::Shown> expected = {
            {Kind::Error, "Unable to load data. The atlas meta-data (" + AtlasName(each.dataSetAtlas) +
                              ") does not match the current open atlas (" + AtlasName(each.linkAtlas) + ")."}};
        EXPECT_EQ(messageBoxes->shown, expected);
    }
    // One window for each atlas the links named, and neither got genes.
    ASSERT_EQ(OpenFrames().size(), 2u);
    for (CMainFrame* open : OpenFrames())
        EXPECT_EQ(ModelOf(open)->GetGeneCount(), 0) << AtlasOf(open);
}

TEST_F(AtlasWindowsTest, ALinkForAnAtlasNotInstalledOffersTheDownload)
{
    struct Case
    {
        bool windowOpen;
        bool download;
        std::size_t framesAfter;
        int downloads;
    };
    // Refusing the download leaves one shown window, opening one if none was open; accepting
    // counts the offer and shows nothing, so a hidden window stays hidden and no window is opened.
    const Case cases[] = {{true, false, 1, 0}, {false, false, 1, 0}, {true, true, 1, 1}, {false, true, 0, 1}};
    InstallAtlases({9001});
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << "window " << each.windowOpen << ", download " << each.download);
        for (CMainFrame* open : OpenFrames())
            open->Destroy();
        PumpPending();
        messageBoxes->shown.clear();
        downloadOffersAccepted = 0;
        // Hidden so that IsShown below tells whether the link brought it back.
        if (each.windowOpen)
            OpenAtlasWindow(9001)->Hide();

        messageBoxes->QueueAnswer(each.download);
        // Atlas 310 is not installed; only 9001 is.
        OpenLink(Link(310, "&datasets=9001-first.xpz"));
        const std::vector<ScriptedMessageBoxes::Shown> expected = {
            {Kind::Question, "Corvane Adult Mouse Brain Atlas files are needed to view this data. Download now?"}};
        EXPECT_EQ(messageBoxes->shown, expected);
        EXPECT_EQ(downloadOffersAccepted, each.downloads);
        ASSERT_EQ(OpenFrames().size(), each.framesAfter);
        if (each.framesAfter) {
            EXPECT_EQ(OpenFrames().front()->IsShown(), !each.download);
        }
    }
}

TEST_F(AtlasWindowsTest, ALinkSetsTheColourModeAndAnExpressionRangeWithoutAZeroBound)
{
    struct Case
    {
        const char* range;
        float lower;
        float upper;
    };
    // A zero at either end leaves the range at 0.25 to 0.75; any other pair replaces it, negatives
    // included.
    const Case cases[] = {{"0,5", 0.25f, 0.75f}, {"1,0", 0.25f, 0.75f}, {"1,5", 1.0f, 5.0f}, {"-2.5,3", -2.5f, 3.0f}};
    InstallAtlases({9001});
    CMainFrame* shown = OpenAtlasWindow(9001);
    BrainExpressionModel& model = *ModelOf(shown);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.range);
        // Reset before each case so a kept value can be told from a set one.
        model.SetGeneColorMode(3, false);
        model.SetExpressionWindow(0.25f, 0.75f, false);
        OpenLink(Link(9001, std::string("&colormap=atlas&exprRange=") + each.range + "&datasets=9001-first.xpz"));
        float lower = 0;
        float upper = 0;
        model.GetExpressionWindow(lower, upper);
        EXPECT_EQ(lower, each.lower);
        EXPECT_EQ(upper, each.upper);
        EXPECT_EQ(model.GetGeneColorMode(), 1);
    }
    // All four links named the same data set and window, and the window ends with one gene.
    EXPECT_TRUE(PumpUntilGenes(shown, 1));
    EXPECT_EQ(OpenFrames().size(), 1u);
    EXPECT_EQ(messageBoxes->shown.size(), 0u);
}

TEST_F(AtlasWindowsTest, AFailedLinkShowsWhyAndTheProgramGoesOn)
{
    InstallAtlases({9001});
    CMainFrame* shown = OpenAtlasWindow(9001);
    const std::string name = AtlasName(9001);
    // A malformed URL is named whole, a bad number shows only its text, and a bad data-set list
    // names the atlas that could not be opened.
    const std::pair<std::string, std::string> cases[] = {
        {"zeph:/127.0.0.1/data?atlas=9001", "Invalid URL: zeph:/127.0.0.1/data?atlas=9001"},
        {"zeph://127.0.0.1/data?atlas=9x", "9x"},
        {"zeph://127.0.0.1/data?atlas=9001&exprRange=1", "1"},
        {"zeph://127.0.0.1/data?atlas=9001&datasets=7(1/2)", "Atlas " + name + " could not be opened. 1/2"},
    };
    for (const auto& [link, message] : cases) {
        messageBoxes->shown.clear();
        OpenLink(link);
        const std::vector<ScriptedMessageBoxes::Shown> expected = {{Kind::Error, message}};
        EXPECT_EQ(messageBoxes->shown, expected) << link;
    }
    // An empty link shows nothing: the count stays at the last case's single message.
    OpenLink("");
    EXPECT_EQ(messageBoxes->shown.size(), 1u);
    EXPECT_EQ(OpenFrames(), std::vector<CMainFrame*>{shown});
    EXPECT_EQ(ModelOf(shown)->GetGeneCount(), 0);
}

TEST_F(AtlasWindowsTest, ALinkFromAnotherThreadRunsOnTheGuiThread)
{
    InstallAtlases({9001});
    // The call returns on the other thread having shown nothing; the error comes only once the GUI
    // thread pumps.
    std::thread([this] { OpenLink("zeph:/elsewhere"); }).join();
    EXPECT_TRUE(messageBoxes->shown.empty());
    ASSERT_TRUE(PumpUntil([&] { return !messageBoxes->shown.empty(); }));
    EXPECT_EQ(messageBoxes->shown.front().text, "Invalid URL: zeph:/elsewhere");
}

TEST_F(AtlasWindowsTest, TheWindowActivatedLastIsFoundFirstAndEveryWindowWithAModelRefreshes)
{
    InstallAtlases({9001});
    CMainFrame* a = OpenAtlasWindow(9001);
    CMainFrame* b = OpenAtlasWindow(9001);
    CMainFrame* empty = OpenAtlasWindow(-1);
    RefreshCounter inA;
    RefreshCounter inB;
    ModelOf(a)->AddListener(&inA);
    ModelOf(b)->AddListener(&inB);
    // Each model with a listener gets one refresh request; the listeners are removed before the
    // windows close.
    atlasWindows->RefreshAllViews();
    EXPECT_EQ(inA.refreshes, 1);
    EXPECT_EQ(inB.refreshes, 1);
    ModelOf(a)->RemoveListener(&inA);
    ModelOf(b)->RemoveListener(&inB);

    Activate(b);
    Activate(a);
    EXPECT_EQ(atlasWindows->ActivateAtlasWindow(9001), DocumentOf(a));
    EXPECT_EQ(wxTheApp->GetTopWindow(), a);
    Activate(b);
    EXPECT_EQ(atlasWindows->ActivateAtlasWindow(9001), DocumentOf(b));
    EXPECT_EQ(wxTheApp->GetTopWindow(), b);
    // Finding a window moves it to the front of Frames: after b, a and b were activated and then
    // the empty window was found, the order is empty, b, a.
    EXPECT_EQ(atlasWindows->ActivateAtlasWindow(-1), DocumentOf(empty));
    EXPECT_EQ(atlasWindows->Frames(), (std::vector<CMainFrame*>{empty, b, a}));

    b->Destroy();
    PumpPending();
    // With b gone, a is found and moves ahead of the empty window.
    EXPECT_EQ(atlasWindows->ActivateAtlasWindow(9001), DocumentOf(a));
    EXPECT_EQ(atlasWindows->Frames(), (std::vector<CMainFrame*>{a, empty}));
    EXPECT_EQ(OpenFrames().size(), 2u);
}

}
