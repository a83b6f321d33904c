/*
 * Tests the thumbnail gallery, which shows one page of a PagedGeneList in a grid of cells under a
 * bar of paging buttons. It also rotates its thumbnails on the display's timer and runs a queue of
 * downloads. The fixture copies a shared demo atlas into a temporary folder, and a test may edit
 * the copy's Info.xml first. It then builds the model, an offscreen display and framebuffer, a tab
 * strip, a list of ten rows per page and the gallery, which becomes the display's renderer, mouse
 * listener and key listener. ScriptedFetcher stands in for the network, so each test decides when
 * a download finishes or fails, and CountingDataSet counts how many results get freed. Tests fill
 * the list with Search or AddResult, act through the display or direct calls, then check layout
 * numbers, button states, the page, the timer, status texts and message boxes.
 */
#include "scene/gallery/BrainThumbnailRenderer.h"

#include "atlas/Atlas.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"
#include "data/GeneFetcher.h"
#include "data/PagedGeneList.h"
#include "gl/KeyListener.h"
#include "gl/MouseListener.h"
#include "platform/MessageBoxes.h"
#include "scene/controls/TabControlRenderer.h"
#include "scene/gallery/ExpressionThumbnailRenderer.h"
#include "scene/renderer/SceneFactories.h"
#include "support/IgnoringTabListener.h"
#include "support/OffscreenFramebuffer.h"
#include "support/OffscreenGLDisplay.h"
#include "support/OffscreenTextBox.h"
#include "support/ProcessState.h"
#include "support/RecordingSearchController.h"
#include "support/ScopedEnvironment.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/SharedFixtures.h"
#include "support/TemporaryFolder.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* ServiceBase = "http://127.0.0.1:9";

// Plays a download: Fetch starts (or throws while refusing), the test ends it.
class ScriptedFetcher : public GeneFetcher
{
public:
    // When refuse is set the method throws before it changes any state, so a refused fetch records
    // no URL and leaves the fetcher idle.
    void Fetch(const std::string& newName, const std::string& url, GeneFetchCompletionListener* newListener, int,
               const float*) override
    {
        if (refuse)
            throw std::runtime_error("Could not connect to server.");
        fetching = true;
        name = newName;
        listener = newListener;
        urls.push_back(url);
    }
    bool IsFetching() const override { return fetching; }
    // Cancel clears the name but keeps the listener and the recorded URLs.
    void Cancel() override
    {
        fetching = false;
        name.clear();
    }
    const char* GetName() const override { return name.c_str(); }
    float GetProgress() const override { return progress; }

    // fetching is cleared before the listener runs, so IsFetching already reports false during the
    // callback.
    void Complete(const std::vector<char>& bytes)
    {
        fetching = false;
        listener->OnFetchComplete(this, reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    }
    void Fail()
    {
        fetching = false;
        listener->OnFetchFailed(this, "Not found.");
    }

    bool refuse = false;
    float progress = 0;
    // Every URL passed to a Fetch that did not throw, in call order.
    std::vector<std::string> urls;

private:
    bool fetching = false;
    std::string name;
    GeneFetchCompletionListener* listener = nullptr;
};

// A search result that counts how often its points were freed.
class CountingDataSet : public GeneExpression
{
public:
    CountingDataSet(const char* symbol, const char* project, int id, int* unloads)
        : GeneExpression(symbol, symbol, project, id, id, 0.5f), unloads(unloads)
    {
    }
    // Every instance shares one counter through the pointer, so the fixture can total the frees
    // across a whole page before the base class frees the points.
    void Unload() override
    {
        ++*unloads;
        GeneExpression::Unload();
    }

private:
    int* unloads;
};

// Reads the whole file as bytes. A file that cannot be opened gives an empty vector.
std::vector<char> ReadBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string Text(GLTextBox* box)
{
    // The cast relies on the offscreen display handing out OffscreenTextBox instances. A box
    // without lines reads as an empty string.
    const auto& lines = static_cast<OffscreenTextBox*>(box)->GetLines();
    return lines.empty() ? std::string() : lines.front();
}

class GalleryTest : public testing::Test
{
protected:
    GalleryTest()
    {
        ResetProcessState();
        // Configuration is written under the temporary folder for the length of the test.
        environment.Set("XDG_CONFIG_HOME", (folder / "config").string());
        SetMessageBoxes(boxes);
    }
    ~GalleryTest() override
    {
        // The gallery was built with pointers to the list, the model, the tab strip and the
        // display, so it goes first. The atlas goes last because the model was built on it.
        gallery.reset();
        list.reset();
        tabs.reset();
        framebuffer.reset();
        display.reset();
        model.reset();
        atlas.reset();
        ResetProcessState();
    }

    // The demo atlas made with these options; edit may change its Info.xml.
    void Open(const std::vector<std::string>& makerOptions = {}, int width = 800, int height = 600,
              const std::function<void(std::string&)>& edit = {})
    {
        InstallSceneFactories();
        // Takes the first entry in the shared build's Atlases folder. Copying it keeps any edit
        // away from the shared fixture.
        const fs::path source = fs::directory_iterator(SharedDemoAtlasFolder(makerOptions) / "Atlases")->path();
        const fs::path copy = folder / source.filename();
        fs::copy(source, copy, fs::copy_options::recursive);
        if (edit) {
            std::string info;
            {
                std::ifstream in(copy / "Info.xml");
                info.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
            edit(info);
            // Info.xml is read in full, edited as a string and written back over the old file.
            std::ofstream(copy / "Info.xml", std::ios::trunc) << info;
        }
        atlas = std::make_unique<Atlas>(copy.string());
        model = std::make_unique<BrainExpressionModel>(atlas.get());
        display = std::make_unique<OffscreenGLDisplay>(width, height);
        framebuffer = std::make_unique<OffscreenFramebuffer>(width, height);
        tabs = std::make_unique<TabControlRenderer>(display.get(), &tabListener, [](int) {});
        tabs->AddTab("3D", false, nullptr);
        // Ten rows make a page, so 25 results show 11-20 on the second page.
        list = std::make_unique<PagedGeneList>(10);
        auto scripted = std::make_unique<ScriptedFetcher>();
        // The gallery owns the fetcher, so this raw pointer is only valid while the gallery
        // exists.
        fetcher = scripted.get();
        gallery = std::make_unique<BrainThumbnailRenderer>(display.get(), list.get(), model.get(), tabs.get(),
                                                           &searches, std::move(scripted));
        display->SetRenderer(gallery.get());
        display->SetMouseListener(gallery.get());
        display->SetKeyListener(gallery.get());
        // The window's 3-D view turns them on for the shared display.
        display->SetMouseMoveEnabled(true);
        gallery->SetActive(true);
    }

    // A finished search of `count` results whose first page has arrived.
    void Search(int count, const char* project = "DEMO")
    {
        // Only the first page's rows, at most ten, get results. The other rows stay empty until
        // FillAllRows.
        list->Clear(true);
        list->Resize(count);
        for (int row = 0; row < std::min(count, 10); ++row)
            AddResult(row, project);
    }
    // Results without ids ask for no thumbnail.
    void AddResult(int row, const char* project = "DEMO", int id = 0)
    {
        const std::string symbol = "G" + std::to_string(row);
        list->AddGene(new CountingDataSet(symbol.c_str(), project, id, &unloads), row);
    }
    // Results on every row, so that turning a page needs no query.
    void FillAllRows()
    {
        for (int row = 10; row < list->GetGeneCount(); ++row)
            list->AddGene(new CountingDataSet("G", "DEMO", 0, &unloads), row);
        // Filling the later rows must not turn the page.
        ASSERT_EQ(list->GetPage(), 0);
    }
    std::vector<bool> EnabledPagingButtons()
    {
        std::vector<bool> enabled;
        for (int i = 0; i < BrainThumbnailRenderer::PagingButtonCount; ++i)
            enabled.push_back(gallery->GetPagingButton(i)->IsEnabled());
        return enabled;
    }
    // A click at the centre of paging button i (y downwards, one tab).
    void ClickPagingButton(int i, int modifiers = 0)
    {
        // Buttons lie 18 pixels apart from x = 5, and 8 more reaches a centre, so button 2 is at x
        // = 49. The y is 10 pixels down from the top.
        display->SendMouseDown(MouseButtonLeft, 5 + 18 * i + 8, 10, modifiers);
        display->SendMouseUp(MouseButtonLeft, 5 + 18 * i + 8, 10, modifiers);
    }
    std::string DownloadStatus() { return Text(gallery->GetDownloadStatusBox()); }

    TemporaryFolder folder;
    ScopedEnvironment environment;
    std::shared_ptr<ScriptedMessageBoxes> boxes = std::make_shared<ScriptedMessageBoxes>();
    std::unique_ptr<Atlas> atlas;
    std::unique_ptr<BrainExpressionModel> model;
    std::unique_ptr<OffscreenGLDisplay> display;
    std::unique_ptr<OffscreenFramebuffer> framebuffer;
    IgnoringTabListener tabListener;
    std::unique_ptr<TabControlRenderer> tabs;
    RecordingSearchController searches;
    std::unique_ptr<PagedGeneList> list;
    ScriptedFetcher* fetcher = nullptr;
    std::unique_ptr<BrainThumbnailRenderer> gallery;
    int unloads = 0;
};

TEST_F(GalleryTest, LayoutFollowsTheViewportTheStripAndTheAtlasSize)
{
    // An atlas larger than the picture area leaves the viewport's share.
    Open({}, 800, 600, [](std::string& info) {
        const std::string small = "<size width=\"33\" height=\"20\" depth=\"28\"/>";
        // Replaces the demo atlas's 33 x 20 x 28 grid with 600 x 400 x 500.
        info.replace(info.find(small), small.size(), "<size width=\"600\" height=\"400\" depth=\"500\"/>");
    });
    EXPECT_EQ(gallery->GetImageWidth(), 250);
    EXPECT_EQ(gallery->GetImageHeight(), 110);
    // With the picture capped, the cell is 420 x 115. Cell 0 starts 5 pixels from the left, and
    // its top sits 26 pixels under the window top, so its y is 600 - 115 - 26.
    EXPECT_EQ(gallery->GetCellWidth(), 420);
    EXPECT_EQ(gallery->GetCellHeight(), 115);
    // One tab: no strip shown, cells hang from below the paging bar.
    EXPECT_EQ(gallery->GetCell(0)->GetX(), 5);
    EXPECT_EQ(gallery->GetCell(0)->GetY(), 600 - 115 - 26);
    EXPECT_EQ(gallery->GetCell(4)->GetY(), 600 - 115 - 26 - 4 * 115);
    // Cells fill a column of five from the top down, then move one cell width to the right.
    EXPECT_EQ(gallery->GetCell(5)->GetX(), 5 + 420);
    EXPECT_EQ(gallery->GetCell(5)->GetY(), 600 - 115 - 26);

    tabs->AddTab("Genes", true, nullptr);
    display->Resize(800, 600);
    // A second tab shows the strip, which pushes every cell 22 pixels further down.
    EXPECT_EQ(gallery->GetCell(0)->GetY(), 600 - 115 - 22 - 26);
}

TEST_F(GalleryTest, ASmallAtlasBoundsThePictureAndTheCellKeepsItsMinimumHeight)
{
    Open();
    // The demo atlas's view grid is 33 x 20 x 28: the diagonal across x and z
    // is 43.3.
    EXPECT_EQ(gallery->GetImageWidth(), 43);
    EXPECT_EQ(gallery->GetImageHeight(), 20);
    EXPECT_EQ(gallery->GetCellWidth(), 213);
    // The cell is 85 pixels high even though the picture is only 20.
    EXPECT_EQ(gallery->GetCellHeight(), 85);
}

TEST_F(GalleryTest, PagingButtonsFollowCompletenessAndThePage)
{
    Open();
    EXPECT_EQ(EnabledPagingButtons(), std::vector<bool>(6, false));

    struct Case
    {
        int results;
        int page;
        std::vector<bool> enabled;
    };
    // Buttons in order: first, previous, next, last, an always-disabled placeholder, and pause. 35
    // results make pages 0..3, so page 0 cannot go back and page 3 cannot go forward. Seven
    // results fit one page, which leaves only pause enabled.
    const Case cases[] = {
        {35, 0, {false, false, true, true, false, true}},
        {35, 1, {true, true, true, true, false, true}},
        {35, 3, {true, true, false, false, false, true}},
        {7, 0, {false, false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.results) + " results, page " + std::to_string(c.page));
        Search(c.results);
        FillAllRows();
        list->SetPage(c.page);
        EXPECT_EQ(EnabledPagingButtons(), c.enabled);
    }

    // A new search disables every button until its results are complete.
    list->Clear(true);
    EXPECT_EQ(EnabledPagingButtons(), std::vector<bool>(6, false));
}

TEST_F(GalleryTest, PagingButtonsAndKeysTurnPages)
{
    Open();
    Search(75);
    FillAllRows();

    // 75 results make pages 0..7. Shift with next jumps five pages, so 1 becomes 6 and the next
    // jump stops at 7.
    ClickPagingButton(2);
    EXPECT_EQ(list->GetPage(), 1);
    ClickPagingButton(2, ModifierShift);
    EXPECT_EQ(list->GetPage(), 6);
    ClickPagingButton(2, ModifierShift);
    EXPECT_EQ(list->GetPage(), 7) << "the list clamps to its last page";
    ClickPagingButton(1);
    EXPECT_EQ(list->GetPage(), 6);
    ClickPagingButton(0);
    EXPECT_EQ(list->GetPage(), 0);
    ClickPagingButton(3);
    EXPECT_EQ(list->GetPage(), 7);
    // The placeholder is never a button.
    ClickPagingButton(4);
    EXPECT_EQ(list->GetPage(), 7);

    struct Key
    {
        int key;
        int page;
    };
    // Home and End go to the ends, Left and Right move one page, and PageUp and PageDown move
    // five. For example, 6 - 1 = 5, then 5 - 5 = 0.
    const Key keys[] = {{NavigationKeyHome, 0}, {NavigationKeyRight, 1},    {NavigationKeyPageDown, 6},
                        {NavigationKeyLeft, 5}, {NavigationKeyPageUp, 0},   {NavigationKeyEnd, 7}};
    for (const Key& k : keys) {
        display->SendNavigationKey(k.key);
        EXPECT_EQ(list->GetPage(), k.page) << "key " << k.key;
    }
    // Up is not a paging key, so the gallery reports it as not handled.
    EXPECT_FALSE(gallery->NavigationKeyPressed(NavigationKeyUp, 0, 0));
}

TEST_F(GalleryTest, APagingPressCountsOnlyWhenReleasedOnItsButton)
{
    Open();
    Search(35);
    FillAllRows();
    const int next = 5 + 18 * 2 + 8;

    display->SendMouseDown(MouseButtonLeft, next, 10);
    EXPECT_EQ(gallery->GetPressedPagingIndex(), 2);
    // Moving 18 pixels right puts the pointer over the next button, which releases the press
    // visually. Releasing there turns no page and clears the pressed index.
    display->SendMouseMove(next + 18, 10);
    EXPECT_FALSE(gallery->IsPressed());
    display->SendMouseUp(MouseButtonLeft, next + 18, 10);
    EXPECT_EQ(list->GetPage(), 0);
    EXPECT_EQ(gallery->GetPressedPagingIndex(), -1);

    display->SendMouseDown(MouseButtonLeft, next, 10);
    display->SendMouseMove(next, 200);
    EXPECT_FALSE(gallery->IsPressed());
    // Coming back onto the button re-arms the press, and y 12 is still inside it.
    display->SendMouseMove(next, 12);
    EXPECT_TRUE(gallery->IsPressed());
    display->SendMouseUp(MouseButtonLeft, next, 12);
    EXPECT_EQ(list->GetPage(), 1);

    // A disabled button takes no press.
    list->SetPage(0);
    // On page 0 the first button is disabled, so pressing at its centre x = 13 leaves nothing
    // pressed.
    display->SendMouseDown(MouseButtonLeft, 5 + 8, 10);
    EXPECT_EQ(gallery->GetPressedPagingIndex(), -1);
    display->SendMouseUp(MouseButtonLeft, 5 + 8, 10);
}

TEST_F(GalleryTest, OnlyTheResultsOfThePageFillCells)
{
    Open();
    Search(3);
    EXPECT_EQ(gallery->GetShownCount(), 3);
    for (int i = 0; i < BrainThumbnailRenderer::CellCount; ++i)
        EXPECT_EQ(gallery->GetCell(i)->GetDataSet() != nullptr, i < 3) << "cell " << i;

    // Empty cells take no press: cell 3 (fourth row, first column) and cell 5.
    const int cellHeight = gallery->GetCellHeight();
    // Measured from the top: the 26-pixel bar, three cells, then half a cell. Cell 5 heads the
    // second column, and y 40 lies inside that first row.
    const int rowOfCell3 = 26 + 3 * cellHeight + cellHeight / 2;
    EXPECT_FALSE(gallery->MouseDown(MouseButtonLeft, 40, rowOfCell3, 0, 0));
    EXPECT_FALSE(gallery->MouseDown(MouseButtonLeft, 40 + gallery->GetCellWidth() + 5, 40, 0, 0));
    gallery->MouseUp(MouseButtonLeft, 40, rowOfCell3, 0, 0);

    // The page's entries that arrive later take the next cells in order.
    list->AddGene(new CountingDataSet("late", "DEMO", 0, &unloads), 2);
    EXPECT_EQ(gallery->GetShownCount(), 4);
}

TEST_F(GalleryTest, AResultWhoseThumbnailCannotBeAskedForStillTakesItsCell)
{
    Open();
    list->Clear(true);
    list->Resize(3);
    AddResult(0);
    // No URL set names this project: the cell cannot address its thumbnail.
    ASSERT_NO_THROW(AddResult(1, "NO SUCH PROJECT", 5));
    AddResult(2);
    EXPECT_EQ(gallery->GetShownCount(), 3);
    EXPECT_TRUE(gallery->GetCell(1)->IsLoaded());
    EXPECT_EQ(gallery->GetCell(1)->GetDataSet(), list->GetGene(1));
    EXPECT_EQ(gallery->GetCell(2)->GetDataSet(), list->GetGene(2));
}

TEST_F(GalleryTest, TurningThePageFreesTheLeftPageAndKeepsTheRotation)
{
    Open();
    Search(25);
    FillAllRows();
    ASSERT_TRUE(gallery->IsAnimating());
    // Starting a download makes the status non-empty, so the check after the page turn shows that
    // turning the page ends it.
    gallery->QueueDownload("G1", "http://example.invalid/1");
    ASSERT_FALSE(DownloadStatus().empty());

    unloads = 0;
    list->SetPage(1);
    // All ten results of the page that was left are freed, and ten new ones fill the cells.
    EXPECT_EQ(unloads, 10);
    EXPECT_EQ(gallery->GetShownCount(), 10);
    EXPECT_EQ(DownloadStatus(), "");
    EXPECT_TRUE(gallery->IsAnimating());
    std::string status;
    list->GetStatusText(&status);
    EXPECT_EQ(Text(gallery->GetListStatusBox()), "25 experiments, displaying 11-20");
    EXPECT_NE(status.find("displaying 11-20"), std::string::npos);

    // Clearing empties the cells and the list status and stops the rotation along with the timer.
    list->Clear(false);
    EXPECT_EQ(gallery->GetShownCount(), 0);
    EXPECT_EQ(gallery->GetCell(0)->GetDataSet(), nullptr);
    EXPECT_EQ(Text(gallery->GetListStatusBox()), "");
    EXPECT_FALSE(gallery->IsAnimating());
    EXPECT_FALSE(display->IsTimerRunning());
}

TEST_F(GalleryTest, RotationTurnsAndAUserPauseOutlastsNewThumbnailsAndReactivation)
{
    Open();
    EXPECT_FALSE(display->IsTimerRunning());
    gallery->SetActive(true);
    // Activating an empty gallery does not start the timer.
    EXPECT_FALSE(display->IsTimerRunning()) << "nothing shown yet";

    Search(25);
    FillAllRows();
    ASSERT_TRUE(display->IsTimerRunning());
    EXPECT_EQ(display->GetTimerInterval(), 50u);
    // The timer runs every 50 ms. The angle starts at 0.5, the first tick lands on 359, and each
    // later tick lowers it by one degree.
    EXPECT_FLOAT_EQ(gallery->GetAngle(), 0.5f);
    display->StepTimer();
    EXPECT_FLOAT_EQ(gallery->GetAngle(), 359.0f);
    display->StepTimer();
    EXPECT_FLOAT_EQ(gallery->GetAngle(), 358.0f);

    gallery->SetActive(false);
    EXPECT_FALSE(display->IsTimerRunning());
    gallery->SetActive(true);
    EXPECT_TRUE(display->IsTimerRunning());

    // Space pauses the rotation, and the pause survives a page turn and being deactivated and
    // reactivated.
    display->SendCharacter(' ');
    EXPECT_TRUE(gallery->IsPausedByUser());
    EXPECT_FALSE(display->IsTimerRunning());
    list->SetPage(1);
    gallery->SetActive(false);
    gallery->SetActive(true);
    EXPECT_FALSE(display->IsTimerRunning());

    // The pause button toggles the rotation, and space resumes it too. Other characters are not
    // handled.
    ClickPagingButton(5);
    EXPECT_TRUE(display->IsTimerRunning());
    ClickPagingButton(5);
    EXPECT_FALSE(display->IsTimerRunning());
    display->SendCharacter(' ');
    EXPECT_TRUE(display->IsTimerRunning());
    EXPECT_FALSE(gallery->CharacterTyped('x', 0, 0));
}

// The 3-D view's animation, running on the display the gallery shares.
struct CountingTimerListener : TimerListener
{
    void TimerTick() override { ++ticks; }
    int ticks = 0;
};

TEST_F(GalleryTest, AGalleryBehindAnotherTabLeavesTheTimerToTheTabInFront)
{
    Open();
    gallery->SetActive(false);
    CountingTimerListener sceneAnimation;
    // Another listener owns the timer at 40 ms.
    display->StartTimer(40, &sceneAnimation);

    Search(25);
    ASSERT_EQ(gallery->GetShownCount(), 10);
    // A gallery that is not active shows its results but neither animates nor takes the timer, so
    // the interval stays at 40.
    EXPECT_FALSE(gallery->IsAnimating());
    display->StepTimer();
    EXPECT_EQ(sceneAnimation.ticks, 1);
    EXPECT_EQ(display->GetTimerInterval(), 40u);
    list->Clear(false);
    EXPECT_TRUE(display->IsTimerRunning()) << "clearing a gallery behind does not stop another tab's timer";

    // Closing that tab leaves the timer with its owner.
    gallery.reset();
    display->StepTimer();
    EXPECT_EQ(sceneAnimation.ticks, 2);
    display->StopTimer();
}

TEST_F(GalleryTest, ClosingTheGalleryInFrontStopsItsRotation)
{
    Open();
    Search(3);
    ASSERT_TRUE(display->IsTimerRunning());
    // Destroying the active gallery stops its timer, and the later step must not reach the freed
    // gallery.
    gallery.reset();
    EXPECT_FALSE(display->IsTimerRunning());
    display->StepTimer();
}

TEST_F(GalleryTest, TwoQuickDownloadsRunOneAfterTheOther)
{
    Open({"--demo-atlas", "9001", "--service-base", ServiceBase});
    // Builds the data-set files against the same atlas build that Open copied.
    const fs::path dataSets = SharedFixtureFolder(
        "make_window_data_sets.py",
        {"{out}", fs::directory_iterator(SharedDemoAtlasFolder({"--demo-atlas", "9001", "--service-base", ServiceBase}) /
                                         "Atlases")
                      ->path()
                      .string()});

    gallery->QueueDownload("Aa1", "http://example.invalid/a");
    EXPECT_EQ(DownloadStatus(), "Downloading Aa1");
    gallery->QueueDownload("Bb2", "http://example.invalid/b");
    // A second request waits behind the first, and the status counts it.
    EXPECT_EQ(DownloadStatus(), "Downloading Aa1 - 1 queued");

    fetcher->Complete(ReadBytes(dataSets / "damaged.xpz"));
    ASSERT_EQ(boxes->shown.size(), 1u);
    // The damaged file raises exactly one box, whose text starts with this prefix. The queue then
    // moves on to the next download.
    EXPECT_EQ(boxes->shown[0].text.rfind("Error reading gene data. ", 0), 0u) << boxes->shown[0].text;
    EXPECT_EQ(DownloadStatus(), "Downloading Bb2");

    fetcher->Complete(ReadBytes(dataSets / "9001-first.xpz"));
    // The good file loads one gene into the model, and no further box appears.
    EXPECT_EQ(DownloadStatus(), "Bb2 downloaded");
    EXPECT_FALSE(fetcher->IsFetching());
    EXPECT_EQ(model->GetGeneCount(), 1);
    EXPECT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(fetcher->urls, (std::vector<std::string>{"http://example.invalid/a", "http://example.invalid/b"}));
}

TEST_F(GalleryTest, AFailedDownloadSaysWhyAndACancelledOneMovesOnSilently)
{
    Open();
    gallery->QueueDownload("A", "a");
    gallery->QueueDownload("B", "b");
    gallery->QueueDownload("C", "c");
    fetcher->Fail();
    ASSERT_EQ(boxes->shown.size(), 1u);
    // A failure shows the fetcher's message word for word, and B starts with C waiting.
    EXPECT_EQ(boxes->shown[0].text, "Not found.");
    EXPECT_EQ(DownloadStatus(), "Downloading B - 1 queued");
    // Cancelling moves on to C without a message box.
    gallery->CancelDownload();
    EXPECT_EQ(DownloadStatus(), "Downloading C");
    EXPECT_EQ(boxes->shown.size(), 1u);

    gallery->QueueDownload("D", "d");
    // Cancelling everything also drops the queued D and clears the status.
    gallery->CancelAllDownloads();
    EXPECT_FALSE(fetcher->IsFetching());
    EXPECT_TRUE(gallery->GetDownloadQueue().empty());
    EXPECT_EQ(DownloadStatus(), "");
}

TEST_F(GalleryTest, TheCancelButtonStopsTheOnlyDownloadWhereItIsDrawn)
{
    Open();
    gallery->QueueDownload("A", "a");
    GLTextureButton* cancel = gallery->GetCancelButton();
    const int x = cancel->GetX() + 4;
    // GetY counts from the bottom, and mouse events count from the top, hence 600 - 1 - y.
    const int y = 600 - 1 - (cancel->GetY() + 4);
    // The box's corner pixel, read from the top down.
    auto boxCorner = [&] {
        display->Paint();
        // Reads the pixel just inside the button's corner. ReadPixels rows run from the top, 800
        // to a row, and the mask drops alpha.
        return framebuffer->ReadPixels()[static_cast<std::size_t>((600 - 1 - (cancel->GetY() + 1)) * 800 +
                                                                  cancel->GetX() + 1)] & 0xffffffu;
    };
    EXPECT_NE(boxCorner(), 0u);

    display->SendMouseDown(MouseButtonLeft, x, y);
    EXPECT_TRUE(gallery->IsPressed());
    // Dragging off the button releases it visually, and coming back arms it again, so the release
    // cancels the download.
    display->SendMouseMove(x + 200, y);
    EXPECT_FALSE(gallery->IsPressed());
    display->SendMouseMove(x, y);
    display->SendMouseUp(MouseButtonLeft, x, y);
    EXPECT_FALSE(fetcher->IsFetching());
    EXPECT_EQ(DownloadStatus(), "");
    EXPECT_EQ(boxCorner(), 0u) << "the Cancel buttons are hidden";

    // Without a running download the band takes no press.
    EXPECT_FALSE(gallery->MouseDown(MouseButtonLeft, x, y, 0, 0));
    gallery->MouseUp(MouseButtonLeft, x, y, 0, 0);
}

TEST_F(GalleryTest, ADownloadThatCannotStartStaysQueued)
{
    Open();
    fetcher->refuse = true;
    // The fetcher throws, so A stays queued and nothing shows as downloading.
    gallery->QueueDownload("A", "a");
    EXPECT_FALSE(fetcher->IsFetching());
    EXPECT_EQ(gallery->GetDownloadQueue().size(), 1u);
    EXPECT_EQ(DownloadStatus(), "");

    fetcher->refuse = false;
    gallery->QueueDownload("B", "b");
    // Queueing B first retries A, so A now downloads with B waiting, and only A's URL was fetched.
    EXPECT_EQ(DownloadStatus(), "Downloading A - 1 queued");
    EXPECT_EQ(fetcher->urls, std::vector<std::string>{"a"});
}

TEST_F(GalleryTest, PressesAboveTheBarGoToTheTabStripWhenItShows)
{
    Open();
    tabs->AddTab("Genes", true, nullptr);
    display->Resize(800, 600);
    // With two tabs, a press in the top 22 pixels goes to the strip and selects tab 0.
    EXPECT_TRUE(gallery->MouseDown(MouseButtonLeft, 1, 5, 0, 0));
    EXPECT_TRUE(gallery->MouseUp(MouseButtonLeft, 1, 5, 0, 0));
    EXPECT_EQ(tabs->GetSelectedTab(), 0);
    // The paging bar moves below the strip.
    Search(35);
    FillAllRows();
    // Button 2 is at x = 5 + 36 + 8, and the bar now starts 22 pixels down.
    display->SendMouseDown(MouseButtonLeft, 5 + 36 + 8, 22 + 10);
    display->SendMouseUp(MouseButtonLeft, 5 + 36 + 8, 22 + 10);
    EXPECT_EQ(list->GetPage(), 1);
    // The strip does not take a right-button press.
    EXPECT_FALSE(gallery->MouseDown(MouseButtonRight, 1, 5, 0, 0));
}

TEST_F(GalleryTest, AFrameDrawsTheBarAndTheDownloadProgress)
{
    Open({}, 800, 600);
    Search(3);
    gallery->QueueDownload("A", "a");
    fetcher->progress = 0.5f;
    display->Paint();
    const std::vector<std::uint32_t> pixels = framebuffer->ReadPixels();
    // Coordinates here count from the bottom, while the buffer rows count from the top.
    auto at = [&](int x, int yFromBottom) { return pixels[static_cast<std::size_t>((600 - 1 - yFromBottom) * 800 + x)]; };
    // The grey rule under the paging bar.
    const std::uint32_t rule = at(400, 600 - 23);
    EXPECT_NEAR(static_cast<int>(rule & 0xff), 128, 1);
    EXPECT_EQ(rule & 0xffffffu, (rule & 0xff) * 0x010101u);
    // Half the progress bar is filled, the rest framed only.
    EXPECT_EQ(at(250 + 10 + 50, 12) & 0xffffffu, 0xffffffu);
    EXPECT_EQ(at(250 + 10 + 150, 12) & 0xffffffu, 0u);
    EXPECT_EQ(at(250 + 10 + 150, 9) & 0xffffffu, 0xffffffu);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}
