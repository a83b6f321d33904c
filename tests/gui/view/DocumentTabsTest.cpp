/*
 * Tests the atlas window's document tab strip through its tab calls, the frame's command route and
 * key presses. Each test opens a settled atlas window whose strip holds only tab 0, the data view.
 * It then adds, selects, removes and cycles tabs, and checks which tab is in front, the kinds of
 * the tabs and which renderer the OpenGL view draws. Commands are passed by id to the route, both
 * to read whether they are enabled and to run them.
 */
#include "../AtlasWindowFixture.h"

#include "app/document/BrainDocTab.h"
#include "app/frame/CMainFrame.h"
#include "app/glwindow/CGLView.h"
#include "app/view/CBasicViewControls.h"
#include "app/view/CCorvaneView.h"
#include "app/view/DocumentTabs.h"
#include "atlas/Atlas.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "data/BrainExpressionModel.h"
#include "scene/controls/TabControlRenderer.h"
#include "scene/gallery/BrainThumbnailRenderer.h"
#include "scene/graph/GeneRelationGraphRenderer.h"
#include "scene/renderer/SceneFactories.h"

#include "support/RecordingCommandState.h"

#include <gtk/gtk.h>

#include <vector>

namespace {

// Ids the frame's command route answers for the tab commands; the tests only hand them to Update
// and Run.
constexpr int kNewTabCommand = 32811;
constexpr int kCloseTabCommand = 32812;
constexpr int kNextTabCommand = 32813;
constexpr int kPreviousTabCommand = 32814;
// The demo mouse atlas; 9001 is not a mouse atlas.
constexpr int kMouseAtlas = 350;

class DocumentTabsTest : public AtlasWindowTest
{
protected:
    void SetUp() override
    {
        AtlasWindowTest::SetUp();
        // Installed after the base setup and before any window opens, so tabs made in a test get
        // the renderers the dynamic_cast checks look for.
        InstallSceneFactories();
    }

    CCorvaneView* OpenWindow(int atlasId = kMouseAtlas) { return OpenSettledAtlasWindow(atlasId); }

    bool Enabled(int command)
    {
        // Update fills a recording state instead of running the command; only an enabled value
        // equal to true reads as enabled.
        RecordingCommandState state;
        frame->GetCommandRoute().Update(command, state);
        return state.enabled == true;
    }

    void Run(int command) { frame->GetCommandRoute().Run(command); }

    // A structure of the atlas below its root, as a search names it.
    int SomeStructureId() { return ModelOf()->GetAtlas()->GetOntology()->GetStructureByIndex(2)->databaseId; }

    // The kinds of the document tabs, left to right.
    static std::vector<int> Kinds(CCorvaneView* view)
    {
        std::vector<int> kinds;
        TabControlRenderer* strip = view->GetDocumentTabs().GetStrip();
        // Index 0 is the data-view tab and is skipped, so a strip of data view, list and graph
        // gives {0, 2}.
        for (int i = 1; i < strip->GetTabCount(); ++i)
            kinds.push_back(static_cast<BrainDocTab*>(strip->GetTabData(i))->GetKind());
        return kinds;
    }

    static BrainDocTab* TabAt(CCorvaneView* view, int index)
    {
        // Casts the tab data unchecked, so only indexes of document tabs, 1 and up, may be passed.
        return static_cast<BrainDocTab*>(view->GetDocumentTabs().GetStrip()->GetTabData(index));
    }
};

TEST_F(DocumentTabsTest, AGeneSearchMakesThePrimaryListTabOnceAndBringsItBackLater)
{
    CCorvaneView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    TabControlRenderer* strip = view->GetDocumentTabs().GetStrip();
    const int structureId = SomeStructureId();

    // Structure id 0 asks for nothing.
    view->GetDocumentTabs().StartListSearch("", 0, 0, 0);
    // The strip still holds only the data-view tab, and the data view stays in front.
    EXPECT_EQ(strip->GetTabCount(), 1);
    EXPECT_TRUE(view->IsDataViewActive());

    // A real structure id appends the primary list tab at index 1 and brings it to front. Its gene
    // list becomes the current one, its gallery renderer becomes the OpenGL view's, and the zoom
    // bar is disabled while it shows.
    view->GetDocumentTabs().StartListSearch("", 0, structureId, 0);
    ASSERT_EQ(strip->GetTabCount(), 2);
    EXPECT_EQ(strip->GetSelectedTab(), 1);
    BrainDocTab* tab = TabAt(view, 1);
    EXPECT_EQ(tab->GetKind(), BrainDocTab::kPrimaryList);
    ASSERT_NE(tab->GetGeneList(), nullptr);
    EXPECT_EQ(view->GetDocumentTabs().GetCurrentGeneList(), tab->GetGeneList());
    EXPECT_NE(dynamic_cast<BrainThumbnailRenderer*>(tab->GetRenderer()), nullptr);
    EXPECT_EQ(view->GetGLView()->GetRenderer(), tab->GetRenderer());
    EXPECT_FALSE(view->IsDataViewActive());
    EXPECT_FALSE(view->GetZoomBar()->IsEnabled());

    // Back on tab 0 there is no current gene list and the zoom bar is enabled again; a repeat
    // search then reselects tab 1 rather than adding a third tab.
    strip->SelectTab(0);
    EXPECT_EQ(view->GetDocumentTabs().GetCurrentGeneList(), nullptr);
    EXPECT_TRUE(view->GetZoomBar()->IsEnabled());
    view->GetDocumentTabs().StartListSearch("", 0, structureId, 0);
    EXPECT_EQ(strip->GetTabCount(), 2);
    EXPECT_EQ(strip->GetSelectedTab(), 1);

    // Another kind-0 tab in front takes the next search itself.
    Run(kNewTabCommand);
    // The new-tab command appends an empty tab of kind 0 at index 2 and selects it.
    ASSERT_EQ(strip->GetTabCount(), 3);
    EXPECT_EQ(strip->GetSelectedTab(), 2);
    view->GetDocumentTabs().StartListSearch("", 0, structureId, 0);
    EXPECT_EQ(strip->GetTabCount(), 3);
    EXPECT_EQ(strip->GetSelectedTab(), 2);
}

TEST_F(DocumentTabsTest, GraphAndSecondaryTabsAreRememberedApartFromTheListTab)
{
    CCorvaneView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    TabControlRenderer* strip = view->GetDocumentTabs().GetStrip();
    // FindSimilar opens a graph tab that has no gene list, so the current gene list stays null
    // even though a document tab is in front.
    view->GetDocumentTabs().FindSimilar("Gad1", "", 1, SomeStructureId(), 0, true);
    ASSERT_EQ(strip->GetTabCount(), 2);
    EXPECT_EQ(TabAt(view, 1)->GetKind(), BrainDocTab::kGraph);
    EXPECT_EQ(TabAt(view, 1)->GetGeneList(), nullptr);
    EXPECT_NE(dynamic_cast<GeneRelationGraphRenderer*>(TabAt(view, 1)->GetRenderer()), nullptr);
    EXPECT_EQ(view->GetDocumentTabs().GetCurrentGeneList(), nullptr);
    EXPECT_TRUE(view->IsDocumentTabSelected());

    // Each Show call appends a tab of its kind when none exists, so graph, then secondary, then
    // primary gives kinds {2, 1, 0}.
    view->GetDocumentTabs().ShowSecondaryListTab();
    view->GetDocumentTabs().ShowPrimaryListTab();
    EXPECT_EQ(Kinds(view), (std::vector<int>{2, 1, 0}));
    // Now every kind has a tab, so these calls only select: the count stays 4 and the secondary
    // list at index 2 ends in front.
    view->GetDocumentTabs().ShowGraphTab();
    view->GetDocumentTabs().ShowSecondaryListTab();
    EXPECT_EQ(strip->GetTabCount(), 4);
    EXPECT_EQ(strip->GetSelectedTab(), 2);
    // FindTabIndex maps a tab pointer back to its strip index and answers -1 for null.
    EXPECT_EQ(view->GetDocumentTabs().FindTabIndex(TabAt(view, 3)), 3);
    EXPECT_EQ(view->GetDocumentTabs().FindTabIndex(nullptr), -1);
}

TEST_F(DocumentTabsTest, ClosingTheRememberedListTabRemembersTheNearestListTabTheLeftOneOnATie)
{
    CCorvaneView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    TabControlRenderer* strip = view->GetDocumentTabs().GetStrip();
    // Tabs 1 to 4: list, list, secondary list, list.
    for (int kind : {0, 0, 1, 0})
        view->GetDocumentTabs().CreateTab(false, kind);
    ASSERT_EQ(Kinds(view), (std::vector<int>{0, 0, 1, 0}));
    // These CreateTab calls append without selecting, so tab 0 stays in front.
    EXPECT_EQ(strip->GetSelectedTab(), 0);
    BrainDocTab* left = TabAt(view, 1);
    BrainDocTab* right = TabAt(view, 4);

    // Leaving a list tab makes it the remembered one; it is closed while the
    // secondary list is in front.
    strip->SelectTab(2);
    // Tab 2 is left for the secondary list at 3 and so becomes the remembered list tab. After it
    // is removed, the list tabs at 1 and 3 are equally near its old index 2, and the left one is
    // expected.
    strip->SelectTab(3);
    strip->RemoveTab(2);
    ASSERT_EQ(Kinds(view), (std::vector<int>{0, 1, 0}));
    strip->SelectTab(0);
    view->GetDocumentTabs().ShowPrimaryListTab();
    EXPECT_EQ(strip->GetSelectedTab(), 1);
    EXPECT_EQ(TabAt(view, 1), left);

    // Alone to the right, the list tab there is taken.
    strip->SelectTab(0);
    // Removing the remembered list at 1 leaves one list tab, now at index 2, and
    // ShowPrimaryListTab selects that one.
    strip->RemoveTab(1);
    view->GetDocumentTabs().ShowPrimaryListTab();
    EXPECT_EQ(Kinds(view), (std::vector<int>{1, 0}));
    EXPECT_EQ(TabAt(view, strip->GetSelectedTab()), right);

    // Without a list tab left the next search makes one.
    strip->RemoveTab(2);
    view->GetDocumentTabs().ShowPrimaryListTab();
    EXPECT_EQ(Kinds(view), (std::vector<int>{1, 0}));
    EXPECT_EQ(strip->GetSelectedTab(), 2);
}

TEST_F(DocumentTabsTest, NewTabStopsAtFiveTabsAndNeverOpensBesideAnotherAtlas)
{
    CCorvaneView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    TabControlRenderer* strip = view->GetDocumentTabs().GetStrip();
    // With only the data-view tab there is nothing to close.
    EXPECT_FALSE(Enabled(kCloseTabCommand));
    // Four additions bring the strip to five tabs, and each new tab is selected.
    for (int added = 1; added <= 4; ++added) {
        EXPECT_TRUE(Enabled(kNewTabCommand)) << added;
        Run(kNewTabCommand);
        EXPECT_EQ(strip->GetSelectedTab(), added);
        EXPECT_TRUE(Enabled(kCloseTabCommand));
    }
    // At five tabs both CanAddTab and the command say no, and running the command anyway adds
    // nothing.
    EXPECT_FALSE(view->GetDocumentTabs().CanAddTab());
    EXPECT_FALSE(Enabled(kNewTabCommand));
    Run(kNewTabCommand);
    EXPECT_EQ(strip->GetTabCount(), 5);
    // Closing brings the strip down to four tabs and enables new-tab again.
    Run(kCloseTabCommand);
    EXPECT_EQ(strip->GetTabCount(), 4);
    EXPECT_TRUE(Enabled(kNewTabCommand));
    // The first window is closed and its pending events pumped before atlas 9001 opens, where no
    // tab may be added even at one tab.
    frame->Close(true);
    PumpPending();

    view = OpenWindow(9001);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->GetDocumentTabs().CanAddTab());
    EXPECT_FALSE(Enabled(kNewTabCommand));
    Run(kNewTabCommand);
    EXPECT_EQ(view->GetDocumentTabs().GetStrip()->GetTabCount(), 1);
}

TEST_F(DocumentTabsTest, NextAndPreviousTabWrapAndNeedTwoTabs)
{
    CCorvaneView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    TabControlRenderer* strip = view->GetDocumentTabs().GetStrip();
    // With a single tab, next and previous leave tab 0 and the data view in front.
    Run(kNextTabCommand);
    Run(kPreviousTabCommand);
    EXPECT_EQ(strip->GetSelectedTab(), 0);
    EXPECT_TRUE(view->IsDataViewActive());

    view->GetDocumentTabs().CreateTab(false, 0);
    view->GetDocumentTabs().CreateTab(false, 2);
    std::vector<int> selected;
    // Over tabs 0 to 2, next gives 1, 2 and wraps to 0, then previous wraps to 2 and goes on to 1.
    for (int command : {kNextTabCommand, kNextTabCommand, kNextTabCommand, kPreviousTabCommand, kPreviousTabCommand}) {
        Run(command);
        selected.push_back(strip->GetSelectedTab());
    }
    EXPECT_EQ(selected, (std::vector<int>{1, 2, 0, 2, 1}));
    // The walk ends on tab 1, whose renderer the OpenGL view now draws.
    EXPECT_EQ(view->GetGLView()->GetRenderer(), TabAt(view, 1)->GetRenderer());
}

TEST_F(DocumentTabsTest, CtrlTabReachesTheTabsPastTheToolkitsFocusKeys)
{
    CCorvaneView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    TabControlRenderer* strip = view->GetDocumentTabs().GetStrip();
    view->GetDocumentTabs().CreateTab(false, 0);
    // The key presses go to the OpenGL view, so the test waits until that view holds focus.
    view->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return view->GetGLView()->HasFocus(); }));

    // Ctrl+Tab must reach the tab switching and not be taken by the toolkit as a focus move; the
    // selection changing to 1 shows that it did.
    PressKey(view->GetGLView(), GDK_KEY_Tab, GDK_CONTROL_MASK);
    PumpPending();
    EXPECT_EQ(strip->GetSelectedTab(), 1);
    PressKey(view->GetGLView(), GDK_KEY_Tab, GDK_CONTROL_MASK);
    PumpPending();
    EXPECT_EQ(strip->GetSelectedTab(), 0);
    // Shift+Ctrl+Tab arrives as ISO_Left_Tab with both modifiers; going back from tab 0 wraps to
    // 1.
    PressKey(view->GetGLView(), GDK_KEY_ISO_Left_Tab, GDK_CONTROL_MASK | GDK_SHIFT_MASK);
    PumpPending();
    EXPECT_EQ(strip->GetSelectedTab(), 1);
}

}
