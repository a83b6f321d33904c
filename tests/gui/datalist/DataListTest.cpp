/*
 * Tests the data list of an atlas window: how rows follow data sets added to or removed from the
 * model, how clicks, Ctrl-clicks and calls from the program change the selection and the current
 * data set, and what the close, info, similarity and context-menu commands do. Open installs and
 * opens an atlas, caches its view, model and list, and attaches a ModelEventLog so tests can count
 * model events. Clicks go through wxUIActionSimulator as real input, so ClickRow first waits until
 * the row layout is stable on screen. The colour chooser, menu chooser, browser and clipboard are
 * test hooks or fixture members, so their use can be checked without real dialogs.
 */
#include "../AtlasWindowFixture.h"

#include "app/datalist/DataListCtrl.h"
#include "app/datalist/DataListDialogs.h"
#include "app/datalist/DataListPanel.h"
#include "app/document/BrainDocTab.h"
#include "app/frame/CMainFrame.h"
#include "app/glwindow/CGLView.h"
#include "app/view/CCorvaneView.h"
#include "app/view/DocumentTabs.h"
#include "atlas/Atlas.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"
#include "data/PagedGeneList.h"
#include "platform/UrlLauncher.h"
#include "scene/controls/TabControlRenderer.h"
#include "scene/graph/GeneRelationGraphRenderer.h"

#include <gtk/gtk.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Command ids that tests run and query through the frame's command route.
constexpr int kCloseDataSet = 32815;
constexpr int kGetInfo = 32795;
constexpr int kFindSimilar = 32838;
constexpr int kFindSimilarAsGraph = 32839;

// The model events of one kind, with their parameters, in order.
class ModelEventLog : public BrainExpressionModelListener
{
public:
    // Records every event as an (event, param) pair and ignores the model pointer.
    void OnModelChanged(int event, BrainExpressionModel*, int param) override { events.emplace_back(event, param); }

    // Keeps the order of events of one kind. For example, after closing rows 2 and 5 of seven, the
    // removal parameters read {5, 2}.
    std::vector<int> ParametersOf(int event) const
    {
        std::vector<int> parameters;
        for (auto [each, param] : events)
            if (each == event)
                parameters.push_back(param);
        return parameters;
    }

    std::vector<std::pair<int, int>> events;
};

// A browser that notes when it was asked to open each address.
class TimedUrlLauncher : public UrlLauncher
{
public:
    // Never calls the completion callback it receives; it keeps only the address and the time of
    // each request.
    void Open(const std::string& url, std::function<void()>) override
    {
        opened.push_back(url);
        times.push_back(std::chrono::steady_clock::now());
    }

    std::vector<std::string> opened;
    std::vector<std::chrono::steady_clock::time_point> times;
};

// The data list of a demo-atlas window, with data sets made in the test and
// added to the window's model as a download adds them.
class DataListTest : public AtlasWindowTest
{
protected:
    // Clears both choosers before the base teardown, because the lambdas tests install capture
    // locals of the test body by reference.
    void TearDown() override
    {
        SetDataSetColorChooser(nullptr);
        SetDataListMenuChooser(nullptr);
        AtlasWindowTest::TearDown();
    }

    // The ASSERTs in this helper only return from Open, so a failed open leaves view, model and
    // list unset for the rest of the test.
    void Open(int atlasId)
    {
        InstallAtlases({atlasId});
        ASSERT_NE(OpenAtlasWindow(atlasId), nullptr);
        view = ViewOf();
        model = ModelOf();
        list = view->GetDataListPanel().GetList();
        ASSERT_NE(list, nullptr);
        model->AddListener(&log);
        // Clicks on one place follow closely: none may count as a double
        // click.
        g_object_set(gtk_settings_get_default(), "gtk-double-click-time", 0, nullptr);
        // GDK's own double-click time is set to zero as well, next to the GTK setting.
        gdk_display_set_double_click_time(gdk_display_get_default(), 0);
    }

    // Symbols "G0", "G1", ... with ids 40, 41, ...
    void AddDataSets(int count)
    {
        // The symbol and id come from the gene count at the moment of each add, so a model that
        // already holds two sets continues with "G2" and id 42.
        for (int i = 0; i < count; ++i)
            Add("G" + std::to_string(model->GetGeneCount()), 40 + model->GetGeneCount());
    }

    // Builds a data set in the atlas's project and first space and adds it through the model. The
    // local shared pointer goes away on return, so the returned raw pointer stays valid only while
    // the model holds the data set.
    GeneExpression* Add(const std::string& symbol, int id, bool projection = false)
    {
        auto dataSet = std::make_shared<GeneExpression>();
        dataSet->symbol = symbol;
        dataSet->name = "name of " + symbol;
        dataSet->id = id;
        dataSet->project = model->GetAtlas()->GetProject();
        dataSet->projection = projection;
        dataSet->AddSpace(model->GetAtlas()->GetSpace(0));
        EXPECT_TRUE(model->AddGene(dataSet, true));
        return dataSet.get();
    }

    std::vector<std::string> Symbols() const
    {
        std::vector<std::string> symbols;
        for (int i = 0; i < model->GetGeneCount(); ++i)
            symbols.push_back(model->GetGene(i)->symbol);
        return symbols;
    }

    std::vector<std::string> RowTexts() const
    {
        std::vector<std::string> texts;
        for (int row = 0; row < list->GetRows().GetRowCount(); ++row)
            texts.push_back(list->GetRows().GetRowLook(static_cast<unsigned>(row)).text.utf8_string());
        return texts;
    }

    // Returns "none" when no data set is current, so tests can compare strings in every case.
    std::string Current() const { return model->GetCurrentGene() ? model->GetCurrentGene()->symbol : "none"; }
    std::vector<int> Selected() const { return view->GetDataListPanel().GetSelectedRows(); }
    CommandRoute Route() const { return frame->GetCommandRoute(); }

    // A real click at `x` pixels from the row's right edge (its middle when
    // negative), as the server delivers it.
    void ClickRow(int row, int fromRight = -1, bool ctrl = false, bool right = false)
    {
        list->EnsureVisible(list->GetRowItem(row));
        // The list measures its rows some time after they come: wait until
        // the rows lie one below the other, and this one on screen.
        wxRect cell;
        wxRect before;
        // Each poll compares the row's rectangle with the previous poll's result. The row must be
        // unchanged between two polls, sit exactly row times the row spacing below row 0, and lie
        // wholly inside the list on screen. With a single row the spacing is taken as 1, so only
        // row 0 is checked.
        ASSERT_TRUE(PumpUntil([&] {
            before = std::exchange(cell, list->GetRowScreenRect(row));
            const int first = list->GetRowScreenRect(0).y;
            const int stride = list->GetRows().GetRowCount() > 1 ? list->GetRowScreenRect(1).y - first : 1;
            const wxRect shown(list->GetScreenPosition(), list->GetSize());
            return stride > 0 && cell == before && cell.y == first + row * stride &&
                   shown.Contains(cell.GetTopLeft()) && shown.Contains(cell.GetBottomRight());
        }));
        // For example, fromRight 6 on a cell at x 100 and 200 wide clicks at x 294, while a
        // negative value clicks the middle, at x 200.
        const wxPoint at(fromRight < 0 ? cell.x + cell.width / 2 : cell.x + cell.width - fromRight,
                         cell.y + cell.height / 2);
        wxUIActionSimulator simulator;
        // Control is held only around this one click, so the next click is a plain click.
        if (ctrl)
            simulator.KeyDown(WXK_CONTROL);
        simulator.MouseMove(at);
        simulator.MouseClick(right ? wxMOUSE_BTN_RIGHT : wxMOUSE_BTN_LEFT);
        if (ctrl)
            simulator.KeyUp(WXK_CONTROL);
        // Until the server has delivered the click and the list has acted.
        Settle();
    }

    // Pixels from a row's right edge to the middle of its check box and of
    // its colour marker.
    int CheckBoxFromRight() const { return 6 + view->GetIconWidth() / 2; }
    // For example, with icons 16 pixels wide the check box centre is 14 pixels from the right edge
    // and the marker centre is 42.
    int MarkerFromRight() const { return 18 + view->GetIconWidth() + view->GetIconWidth() / 2; }

    // Until a short pump of the event loop takes no longer than it should.
    void WaitUntilResponsive()
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            const auto start = std::chrono::steady_clock::now();
            PumpFor(std::chrono::milliseconds(50));
            const auto end = std::chrono::steady_clock::now();
            if (end - start < std::chrono::milliseconds(100) || end > limit)
                return;
        }
    }

    // The colour on screen at a point of a row, counted from its left and
    // top.
    wxColour PixelOfRow(int row, wxPoint inRow)
    {
        const wxRect cell = list->GetRowScreenRect(row);
        GdkPixbuf* pixels = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), cell.x + inRow.x,
                                                       cell.y + inRow.y, 1, 1);
        if (!pixels)
            return wxNullColour;
        const guchar* rgb = gdk_pixbuf_get_pixels(pixels);
        const wxColour colour(rgb[0], rgb[1], rgb[2]);
        // The pixbuf is released only after its first three bytes have been copied into the
        // colour.
        g_object_unref(pixels);
        return colour;
    }

    CCorvaneView* view = nullptr;
    BrainExpressionModel* model = nullptr;
    DataListCtrl* list = nullptr;
    ModelEventLog log;
};

TEST_F(DataListTest, ClosingRowsTwoAndFiveOfSevenRemovesFiveFirstAndSelectsTheNewRowTwo)
{
    Open(9001);
    AddDataSets(7);
    EXPECT_EQ(RowTexts(), Symbols());
    view->GetDataListPanel().SelectItem(2);
    list->Select(list->GetRowItem(5));
    ASSERT_EQ(Selected(), (std::vector<int>{2, 5}));
    log.events.clear();

    // Close acts on every selected row. The event log shows row 5 removed before row 2, so the
    // lower index still points at the right data set; afterwards the selection is the row now at
    // index 2, G3.
    EXPECT_TRUE(Route().Run(kCloseDataSet));
    EXPECT_EQ(log.ParametersOf(kEventGeneRemoved), (std::vector<int>{5, 2}));
    EXPECT_EQ(Symbols(), (std::vector<std::string>{"G0", "G1", "G3", "G4", "G6"}));
    EXPECT_EQ(RowTexts(), Symbols());
    EXPECT_EQ(Selected(), (std::vector<int>{2}));
    EXPECT_EQ(Current(), "G3");
}

TEST_F(DataListTest, ClosingTheLastRowSelectsTheNewLastAndClosingAllLeavesNoSelection)
{
    Open(9001);
    AddDataSets(3);
    // The data set added last starts out selected.
    EXPECT_EQ(Selected(), (std::vector<int>{2}));
    EXPECT_TRUE(Route().Run(kCloseDataSet));
    EXPECT_EQ(Symbols(), (std::vector<std::string>{"G0", "G1"}));
    EXPECT_EQ(Selected(), (std::vector<int>{1}));
    EXPECT_EQ(Current(), "G1");

    view->GetDataListPanel().SelectAllRows();
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(Route().Run(kCloseDataSet));
    EXPECT_EQ(model->GetGeneCount(), 0);
    EXPECT_EQ(list->GetRows().GetRowCount(), 0);
    EXPECT_EQ(Selected(), std::vector<int>{});
    EXPECT_EQ(Current(), "none");
    // With no data sets left, both the close and the info commands are disabled.
    EXPECT_FALSE(Route().IsEnabled(kCloseDataSet));
    EXPECT_FALSE(Route().IsEnabled(kGetInfo));
}

TEST_F(DataListTest, CtrlClicksAddAndTakeAwayRowsAndTheFirstRemainingRowBecomesCurrent)
{
    Open(9001);
    AddDataSets(5);
    ClickRow(1);
    EXPECT_EQ(Selected(), (std::vector<int>{1}));
    EXPECT_EQ(Current(), "G1");
    ClickRow(3, -1, true);
    ClickRow(4, -1, true);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 3, 4}));
    // A Ctrl-click that adds a row makes that row's data set current.
    EXPECT_EQ(Current(), "G4");
    // Deselected: not the row clicked before, but the first still selected.
    ClickRow(4, -1, true);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 3}));
    EXPECT_EQ(Current(), "G1");
    ClickRow(1, -1, true);
    EXPECT_EQ(Current(), "G3");
    ClickRow(3, -1, true);
    EXPECT_EQ(Selected(), std::vector<int>{});
    EXPECT_EQ(Current(), "none");
}

TEST_F(DataListTest, SelectingARowFromTheProgramMakesItsDataSetCurrentOnce)
{
    Open(9001);
    AddDataSets(4);
    ClickRow(0);
    ClickRow(2, -1, true);
    ASSERT_EQ(Selected(), (std::vector<int>{0, 2}));
    log.events.clear();
    view->GetDataListPanel().SelectItem(1);
    Settle();
    // Replacing a two-row selection from the program produces exactly one current-changed event,
    // not one per row.
    EXPECT_EQ(log.ParametersOf(kEventCurrentGeneChanged).size(), 1u);
    EXPECT_EQ(Selected(), (std::vector<int>{1}));
    EXPECT_EQ(Current(), "G1");

    // A data set added: its row, made current once.
    log.events.clear();
    Add("Late", 77);
    Settle();
    EXPECT_EQ(log.ParametersOf(kEventCurrentGeneChanged).size(), 1u);
    EXPECT_EQ(Selected(), (std::vector<int>{4}));
    EXPECT_EQ(Current(), "Late");

    // Indices outside the list change nothing.
    log.events.clear();
    // Indexes one past the end or negative are ignored: no selection change and no model event.
    view->GetDataListPanel().SelectItem(5);
    view->GetDataListPanel().SelectItem(-1);
    EXPECT_EQ(Selected(), (std::vector<int>{4}));
    EXPECT_TRUE(log.events.empty());
}

TEST_F(DataListTest, RowsMadeWithTheWindowShowTheSymbolAndLaterRowsTheTitle)
{
    // Several spaces: the title names the data set's space.
    Open(350);
    AddDataSets(1);
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"G0 (E13.5)"}));
    // Releasing the model and setting it again rebuilds the list, so the cached list pointer is
    // fetched again from the panel.
    view->OnUpdate(nullptr, CCorvaneDoc::kHintModelReleasing);
    view->OnUpdate(nullptr, CCorvaneDoc::kHintModelSet);
    list = view->GetDataListPanel().GetList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"G0"}));
}

TEST_F(DataListTest, CopyTextListsTheSelectedRowsUnderTheAtlasKindLabel)
{
    Open(9001);
    AddDataSets(1);
    Add("Gad1", 42);
    // At first only the last row added is selected, so the copy holds Gad1 alone under a header
    // whose third column reads Image Series. The probe atlas uses Probe instead.
    EXPECT_EQ(view->GetDataListPanel().GetCopyText(), "Symbol\tName\tImage Series\r\nGad1\tname of Gad1\t42\r\n");
    view->GetDataListPanel().SelectAllRows();
    EXPECT_EQ(view->GetDataListPanel().GetCopyText(),
              "Symbol\tName\tImage Series\r\nG0\tname of G0\t40\r\nGad1\tname of Gad1\t42\r\n");
}

TEST_F(DataListTest, FindSimilarOnAnAtlasThatIsNotMouseOpensTheCorrelationPage)
{
    Open(9001);
    Add("Gad1", 42);
    EXPECT_TRUE(view->GetDataListPanel().HasSelectedDataInfo());
    // This atlas has no graph tabs: as a graph, the same page.
    EXPECT_TRUE(Route().Run(kFindSimilar));
    EXPECT_TRUE(Route().Run(kFindSimilarAsGraph));
    // serviceBase comes from the fixture. Both commands open the same correlation page for id 42.
    const std::string page = std::string(serviceBase) + "/atlas/9001/pages/correlation?id=42";
    EXPECT_EQ(browser->opened, (std::vector<std::string>{page, page}));
}

TEST_F(DataListTest, FindSimilarOnAMouseAtlasSearchesOrSaysTheSeriesIsMissing)
{
    Open(350);
    // An image series id of 0 counts as missing: the command is disabled, and calling the handler
    // directly shows a message instead of searching.
    GeneExpression* withoutSearch = Add("Pvalb", 0);
    EXPECT_FALSE(view->GetDataListPanel().HasSelectedDataInfo());
    EXPECT_FALSE(Route().IsEnabled(kFindSimilar));
    view->GetDataListPanel().OnFindSimilarDataSet(false);
    ASSERT_EQ(messageBoxes->shown.size(), 1u);
    EXPECT_EQ(messageBoxes->shown[0].text,
              "Not enough information to find similar data sets. The image series ID is missing.");
    EXPECT_EQ(withoutSearch->symbol, "Pvalb");

    // With id 42 the search runs inside the window as a correlation list. No page is opened and no
    // further message is shown.
    Add("Gad1", 42);
    EXPECT_TRUE(view->GetDataListPanel().HasSelectedDataInfo());
    EXPECT_TRUE(Route().Run(kFindSimilar));
    ASSERT_NE(view->GetDocumentTabs().GetCurrentGeneList(), nullptr);
    EXPECT_TRUE(view->GetDocumentTabs().GetCurrentGeneList()->IsCorrelationList());
    EXPECT_TRUE(browser->opened.empty());
    EXPECT_EQ(messageBoxes->shown.size(), 1u);
}

TEST_F(DataListTest, FindSimilarAsGraphFollowsFindSimilarsRuleAndGrowsAGraphTab)
{
    Open(350);
    Add("Pvalb", 0);
    EXPECT_FALSE(Route().IsEnabled(kFindSimilarAsGraph));
    Add("Gad1", 42);
    EXPECT_TRUE(Route().IsEnabled(kFindSimilarAsGraph));
    EXPECT_TRUE(Route().Run(kFindSimilarAsGraph));
    TabControlRenderer* tabs = view->GetDocumentTabs().GetStrip();
    // The selected tab's data is a BrainDocTab. The cast of its renderer relies on the graph kind,
    // which the assertion checks first.
    auto* tab = static_cast<BrainDocTab*>(tabs->GetTabData(tabs->GetSelectedTab()));
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->GetKind(), BrainDocTab::kGraph);
    EXPECT_NE(static_cast<GeneRelationGraphRenderer*>(tab->GetRenderer())->GetBuilder(), nullptr);
    EXPECT_TRUE(browser->opened.empty());
}

TEST_F(DataListTest, GetInfoOpensEachPageHalfASecondAfterTheOneBefore)
{
    Open(9001);
    // Replaces the fixture's browser so that the time of each request is recorded.
    auto timed = std::make_shared<TimedUrlLauncher>();
    SetUrlLauncher(timed);
    AddDataSets(3);
    view->GetDataListPanel().SelectAllRows();
    // The window's first frames take their time on a software display.
    WaitUntilResponsive();
    EXPECT_TRUE(Route().Run(kGetInfo));
    // The first page at once, the window free between the others.
    EXPECT_EQ(timed->opened.size(), 1u);
    // The other two pages follow later while the event loop keeps running, so the test pumps until
    // all three have been requested.
    ASSERT_TRUE(PumpUntil([&] { return timed->opened.size() == 3; }));
    Settle();
    ASSERT_EQ(timed->opened.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(timed->opened[static_cast<std::size_t>(i)],
                  std::string(serviceBase) + "/atlas/9001/pages/imageSeriesDisplay?id=" + std::to_string(40 + i));
    // A busy event loop may only make the pauses longer.
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_GE(timed->times[i] - timed->times[i - 1], std::chrono::milliseconds(495));
}

TEST_F(DataListTest, ClicksOnTheCheckBoxAndTheMarkerSwitchVisibilityAndAskForAColour)
{
    Open(9001);
    AddDataSets(2);
    std::vector<wxColour> starts;
    // The chooser records the colour it was started with, sets 255, 51, 0 and accepts.
    SetDataSetColorChooser([&](wxWindow&, const wxColour& start, wxColour& chosen) {
        starts.push_back(start);
        chosen = wxColour(255, 51, 0);
        return true;
    });
    ClickRow(0, CheckBoxFromRight());
    // The visibility change is awaited by pumping rather than checked at once after the click.
    ASSERT_TRUE(PumpUntil([&] { return !model->GetGene(0)->visible; }));
    EXPECT_EQ(Selected(), (std::vector<int>{0}));
    EXPECT_TRUE(list->GetRows().GetRowLook(0).showsIcons);

    const std::array<float, 3> before = model->GetGene(1)->color;
    ClickRow(1, MarkerFromRight());
    ASSERT_TRUE(PumpUntil([&] { return !starts.empty(); }));
    // The chooser starts from the data set's current colour, with each float channel scaled by 255
    // and truncated.
    EXPECT_EQ(starts[0], wxColour(static_cast<unsigned char>(before[0] * 255), static_cast<unsigned char>(before[1] * 255),
                                  static_cast<unsigned char>(before[2] * 255)));
    // The chosen 255, 51, 0 is stored as 1.0, 0.2, 0.0.
    EXPECT_EQ(model->GetGene(1)->color, (std::array<float, 3>{1.0f, 0.2f, 0.0f}));
    EXPECT_TRUE(model->GetGene(0)->visible == false && model->GetGene(1)->visible);

    // Cancelled: nothing changes.
    SetDataSetColorChooser([](wxWindow&, const wxColour&, wxColour&) { return false; });
    // With the chooser declining, setting the colour from the program leaves it as it was.
    view->GetDataListPanel().SetDataSetColor(1);
    EXPECT_EQ(model->GetGene(1)->color, (std::array<float, 3>{1.0f, 0.2f, 0.0f}));
}

TEST_F(DataListTest, OnTheProbeAtlasRowsHaveNoIconsAndClicksOnTheirRightEndOnlySelect)
{
    Open(351);
    AddDataSets(2);
    int chooserCalls = 0;
    // The comma expression counts the call and then declines, so any call at all would show up in
    // chooserCalls.
    SetDataSetColorChooser([&](wxWindow&, const wxColour&, wxColour&) { return ++chooserCalls, false; });
    EXPECT_FALSE(list->GetRows().GetRowLook(0).showsIcons);
    ClickRow(0, CheckBoxFromRight());
    ClickRow(0, MarkerFromRight());
    Settle();
    EXPECT_EQ(Selected(), (std::vector<int>{0}));
    EXPECT_EQ(Current(), "G0");
    EXPECT_TRUE(model->GetGene(0)->visible);
    EXPECT_EQ(chooserCalls, 0);
    // The probe atlas labels the third column Probe.
    EXPECT_EQ(view->GetDataListPanel().GetCopyText(), "Symbol\tName\tProbe\r\nG0\tname of G0\t40\r\n");
}

TEST_F(DataListTest, RightClickOffersTheMenuAndRunsTheChosenCommand)
{
    Open(9001);
    AddDataSets(3);
    std::vector<std::string> items;
    std::vector<bool> enabled;
    SetDataListMenuChooser([&](wxWindow&, wxMenu& menu) {
        // The chooser returns the id of the item to run. Here it records every label and enabled
        // state and picks the item labelled "C&lose".
        int close = wxID_NONE;
        for (wxMenuItem* item : menu.GetMenuItems()) {
            items.push_back(item->IsSeparator() ? "-" : item->GetItemLabel().utf8_string());
            enabled.push_back(item->IsEnabled());
            if (item->GetItemLabel() == "C&lose")
                close = item->GetId();
        }
        return close;
    });
    ClickRow(1);
    ClickRow(1, -1, false, true);
    ASSERT_TRUE(PumpUntil([&] { return !items.empty(); }));
    EXPECT_EQ(items,
              (std::vector<std::string>{"&Get Info", "&View Images", "&Copy Info", "&Find Similar",
                                        "Find Similar as &Graph", "-", "C&lose"}));
    // Without a section image there is nothing to view.
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, true, true, true, true, true}));
    // Close ran on the right-clicked row 1, G1, and the selection then falls on the row now at
    // index 1.
    EXPECT_EQ(Symbols(), (std::vector<std::string>{"G0", "G2"}));
    EXPECT_EQ(Selected(), (std::vector<int>{1}));
}


TEST_F(DataListTest, ThePopUpsCopyTakesTheRightClickedRowWhileAnotherControlHasTheKeyboard)
{
    Open(9001);
    AddDataSets(2);
    // Keyboard focus is moved to the GL view first, so the copy must take the right-clicked row
    // even though the list does not have focus.
    wxWindow* elsewhere = view->GetGLView();
    elsewhere->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == elsewhere; }));
    SetDataListMenuChooser([](wxWindow&, wxMenu& menu) {
        for (wxMenuItem* item : menu.GetMenuItems())
            if (item->GetItemLabel() == "&Copy Info")
                return item->GetId();
        // The cast makes both returns the same type, int, so the lambda's return type can be
        // deduced.
        return static_cast<int>(wxID_NONE);
    });
    ClickRow(0, -1, false, true);
    // The copy is waited for, because the menu runs after the click has been delivered.
    ASSERT_TRUE(PumpUntil([&] { return !clipboard->texts.empty(); }));
    EXPECT_EQ(clipboard->texts, (std::vector<std::string>{"Symbol\tName\tImage Series\r\nG0\tname of G0\t40\r\n"}));
}
}

namespace {

TEST_F(DataListTest, MarkersAreSquaresForProjectionsAndCirclesOtherwiseAndAbsentOnTheProbeAtlas)
{
    const wxColour red(255, 0, 0);
    auto markerPoints = [&](int row) {
        const wxRect cell = list->GetRowScreenRect(row);
        const int w = view->GetIconWidth();
        // The marker's left edge, measured from the row's left: width minus two icon widths minus
        // 18. Its centre, left plus w/2, is the same point MarkerFromRight gives from the other
        // end.
        const int left = cell.width - 2 * w - 18;
        // The centre, and a point just inside the marker's top-left corner.
        return std::pair<wxPoint, wxPoint>{{left + w / 2, cell.height / 2}, {left + 1, 3}};
    };
    Open(9001);
    Add("Projection", 1, true);
    Add("Gene", 2);
    for (int row : {0, 1})
        model->SetGeneColor(row, 1.0f, 0.0f, 0.0f);
    ClickRow(0, -1);
    for (int row : {0, 1}) {
        const auto [centre, corner] = markerPoints(row);
        EXPECT_TRUE(PumpUntil([&] { return PixelOfRow(row, centre) == red; })) << row;
        // The corner pixel is red only for the projection row: a square reaches into its corner, a
        // circle does not.
        EXPECT_EQ(PixelOfRow(row, corner) == red, row == 0) << row;
    }
}

TEST_F(DataListTest, ProbeAtlasRowsDrawNoMarker)
{
    const wxColour red(255, 0, 0);
    Open(351);
    Add("Probe", 1);
    model->SetGeneColor(0, 1.0f, 0.0f, 0.0f);
    view->GetDataListPanel().SelectItem(-1);
    ClickRow(0, -1);
    const wxRect cell = list->GetRowScreenRect(0);
    // The point where a marker centre would be, width minus 3w/2 minus 18, the same spot
    // markerPoints uses on the other atlas.
    const wxPoint centre(cell.width - view->GetIconWidth() * 3 / 2 - 18, cell.height / 2);
    EXPECT_NE(PixelOfRow(0, centre), red);
}

}
