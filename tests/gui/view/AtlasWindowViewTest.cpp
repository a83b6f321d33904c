/*
 * Opens atlas windows with the scene factories installed, so that structure meshes really draw,
 * and checks the window's layout and behaviour. It covers the OpenGL view's rectangle beside the
 * side panel, the structures the atlas menu shows, tearing the view down and rebuilding it on
 * document hints, Escape, the stored side-panel layout, and the image-controls bar. Drawing is
 * measured by StructureColouredShare, which copies a frame to the test clipboard and counts pixels
 * whose chromaticity matches a structure colour. OpenDemoWindow waits until the GL view has a
 * width before returning, so rectangle and pixel checks see a laid-out window.
 */
#include "../AtlasWindowFixture.h"

#include "app/bookmarks/BookmarksPanel.h"
#include "app/bookmarks/CDragDropTreeCtrl.h"
#include "app/datalist/DataListCtrl.h"
#include "app/datalist/DataListPanel.h"
#include "app/document/BrainDocTab.h"
#include "app/frame/CMainFrame.h"
#include "app/glwindow/CGLView.h"
#include "app/structures/OntologyViewHeaderControl.h"
#include "app/structures/StructureListsPanel.h"
#include "app/structures/StructureTreeCtrl.h"
#include "app/view/CBasicViewControls.h"
#include "app/view/CCorvaneView.h"
#include "app/view/CViewControls.h"
#include "app/view/DocumentTabs.h"
#include "atlas/Atlas.h"
#include "atlas/BrainOntology.h"
#include "core/UserPreferences.h"
#include "data/BrainExpressionModel.h"
#include "data/PagedGeneList.h"
#include "gl/GLRenderer.h"
#include "scene/controls/TabControlRenderer.h"
#include "scene/renderer/BrainSceneRenderer.h"
#include "scene/renderer/SceneFactories.h"

#include "support/RecordingCommandState.h"

#include <GL/glew.h>

#include <gtk/gtk.h>

#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/treectrl.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Command ids run or updated through the frame's command route, the same route the menus use.
constexpr int kImageControlsCommand = 32775;
constexpr int kExpandedViewCommand = 32805;
constexpr int kEscapeCommand = 32871;
constexpr int kFullScreenCommand = 32850;
constexpr int kShowOuterStructuresCommand = 32782;
constexpr int kShowInnerStructuresCommand = 32783;
constexpr int kHideAllStructuresCommand = 32784;

// A document tab's renderer that counts its own end.
class CountedRenderer : public GLRenderer
{
public:
    // `ended` points to a counter the test owns, and it must outlive the renderer. Each
    // destruction adds one, so a test can tell that the tab that owned the renderer freed it.
    explicit CountedRenderer(int* ended) : ended(ended) {}
    ~CountedRenderer() override { ++*ended; }
    void Initialize() override {}
    // Clearing the colour buffer is the only drawing it does.
    void Render() override { glClear(GL_COLOR_BUFFER_BIT); }
    void Resize(int, int) override {}
    void SetActive(bool) override {}

private:
    int* ended;
};

class AtlasWindowViewTest : public AtlasWindowTest
{
protected:
    // The base setup runs first, and the scene factories are in place before any test opens a
    // window.
    void SetUp() override
    {
        AtlasWindowTest::SetUp();
        // The atlas spaces make structure meshes that draw, as in the
        // program.
        InstallSceneFactories();
    }

    // On an installed atlas.
    CCorvaneView* OpenDemoWindow(int atlasId = 9001)
    {
        // Returns null when the window does not open, so callers can ASSERT_NE on the result.
        if (!OpenAtlasWindow(atlasId))
            return nullptr;
        CCorvaneView* view = ViewOf();
        // The layout settles once the frame has its size.
        EXPECT_TRUE(PumpUntil([&] { return view->GetGLView() && view->GetGLView()->GetWidth() > 0; }));
        return view;
    }

    // The client area with the given margins cut from its right and bottom. For example, a
    // 1000×700 client with 375 and 25 gives {0, 0, 625, 675}.
    static wxRect Expected(CCorvaneView* view, int widthLess, int heightLess)
    {
        const wxSize client = view->GetClientSize();
        return {0, 0, client.x - widthLess, client.y - heightLess};
    }

    // Runs only the command's update handler into a fresh recording state, so tests read enabled
    // and checked without a menu.
    RecordingCommandState Update(int command)
    {
        RecordingCommandState state;
        frame->GetCommandRoute().Update(command, state);
        return state;
    }

    // The share of the OpenGL window's pixels whose chromaticity is that of
    // one of the atlas's structures, in a frame copied from the window.
    double StructureColouredShare(CCorvaneView* view)
    {
        CGLView* glView = view->GetGLView();
        // Mesa's software GLX learns a window's size at a swap.
        glView->Paint();
        // If the copy does not add exactly one bitmap, the share is 0.0. That makes the
        // greater-than checks fail instead of reading an older bitmap.
        const std::size_t before = clipboard->bitmaps.size();
        glView->CopyImageToClipboard();
        if (clipboard->bitmaps.size() != before + 1)
            return 0.0;
        const std::vector<unsigned char>& bitmap = clipboard->bitmaps.back();
        const BrainOntology* ontology = ModelOf()->GetAtlas()->GetOntology();
        struct Chroma
        {
            double r, g;
        };
        std::vector<Chroma> colours;
        // Index 0 is skipped. A structure whose colour sums to zero has no chromaticity and is
        // left out, which also avoids dividing by zero.
        for (int i = 1; i < ontology->GetStructureCount(); ++i) {
            const BrainStructure* s = ontology->GetStructureByIndex(i);
            const double sum = s->red + s->green + s->blue;
            if (sum > 0)
                colours.push_back({s->red / sum, s->green / sum});
        }
        std::size_t matching = 0;
        std::size_t pixels = 0;
        // Pixel data is read from byte 40 onwards, four bytes to a pixel. `at + 3 < size` keeps
        // the last read whole. The pixel count is raised in the loop header, so skipped dark
        // pixels still count in the denominator.
        for (std::size_t at = 40; at + 3 < bitmap.size(); at += 4, ++pixels) {
            const double sum = bitmap[at] + bitmap[at + 1] + bitmap[at + 2];
            // Near-black pixels, with a channel sum under 60, never match, so background lowers
            // the share.
            if (sum < 60)
                continue;
            // Red is read at +2 and green at +1. Chromaticity ignores brightness, so shaded faces
            // still match: (R,G,B) = (200,100,100) and (100,50,50) both give r = 0.5, g = 0.25,
            // within the 0.03 tolerance of the same structure.
            const double r = bitmap[at + 2] / sum;
            const double g = bitmap[at + 1] / sum;
            for (const Chroma& c : colours)
                if (std::abs(r - c.r) < 0.03 && std::abs(g - c.g) < 0.03) {
                    ++matching;
                    break;
                }
        }
        // With no pixels read, the share is 0.0 rather than a division by zero.
        return pixels ? static_cast<double>(matching) / static_cast<double>(pixels) : 0.0;
    }
};

TEST_F(AtlasWindowViewTest, ADemoAtlasWindowDrawsItsStructuresBesideTheSidePanel)
{
    InstallAtlases({9001});
    CCorvaneView* view = OpenDemoWindow();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetGLView(), nullptr);
    EXPECT_EQ(view->GetGLView()->GetRenderer(), view->GetSceneRenderer());
    EXPECT_TRUE(view->IsDataViewActive());
    EXPECT_EQ(view->GetDocumentTabs().GetStrip()->GetTabCount(), 1);
    // The GL view fills the client area less 375 pixels of width and 25 of height.
    EXPECT_EQ(view->GetGLView()->GetRect(), Expected(view, 375, 25));
    EXPECT_EQ(view->GetStructureLists().GetFindField()->GetHint(), "Find Structure");
    // Four pixels between the find field's border and its text on either side.
    auto* findEntry = static_cast<GtkWidget*>(view->GetStructureLists().GetFindField()->GetHandle());
    GtkStyleContext* findStyle = gtk_widget_get_style_context(findEntry);
    GtkBorder findPadding{};
    gtk_style_context_get_padding(findStyle, gtk_style_context_get_state(findStyle), &findPadding);
    EXPECT_EQ(findPadding.left, 4);
    EXPECT_EQ(findPadding.right, 4);
    // A new window shows no structure yet; the outer ones cover a good part
    // of the window in their own colours.
    const double empty = StructureColouredShare(view);
    ModelOf()->SelectBasicStructures();
    EXPECT_GT(StructureColouredShare(view), empty + 0.15);
}

// The Demo Brain picks its outer structures by its ontology's first level,
// the mouse atlas its outer and inner ones by the levels 100 and 200, the
// developing mouse atlas by the levels 1 and 5. The records that switch the
// seed, sample and projection layers are no structures of either kind.
TEST_F(AtlasWindowViewTest, TheAtlasMenuShowsOuterAndInnerStructuresAndHidesThemAgain)
{
    InstallAtlases({9001, 378, 350});
    for (int atlasId : {9001, 378, 350}) {
        CCorvaneView* view = OpenDemoWindow(atlasId);
        ASSERT_NE(view, nullptr) << atlasId;
        const double empty = StructureColouredShare(view);
        const BrainOntology* ontology = ModelOf()->GetAtlas()->GetOntology();
        for (int command : {kShowOuterStructuresCommand, kShowInnerStructuresCommand}) {
            // Hiding everything first means each show command is measured on its own and not on
            // top of the previous one.
            ASSERT_TRUE(frame->GetCommandRoute().Run(kHideAllStructuresCommand));
            ASSERT_TRUE(frame->GetCommandRoute().Run(command));
            EXPECT_GT(StructureColouredShare(view), empty + 0.15) << atlasId << " " << command;
            // The Demo Brain's inner structures are all of them.
            if (atlasId == 9001)
                continue;
            // These three records must stay out of the atlas set whichever show command ran.
            for (int layer : {9999, 10000, 10001})
                EXPECT_FALSE(ModelOf()->GetAtlasStructures().Intersects(ontology->FindStructureById(layer)->selfMask))
                    << atlasId << " " << command << " " << layer;
        }
        ASSERT_TRUE(frame->GetCommandRoute().Run(kHideAllStructuresCommand));
        // With everything hidden, the share falls back to within 0.01 of the empty baseline.
        EXPECT_LT(StructureColouredShare(view), empty + 0.01) << atlasId;
    }
}

TEST_F(AtlasWindowViewTest, TearingDownAndBuildingAgainKeepsTheFindFieldAndFreesOpenDocumentTabs)
{
    InstallAtlases({9001});
    CCorvaneView* view = OpenDemoWindow();
    ASSERT_NE(view, nullptr);
    wxTextCtrl* findField = view->GetStructureLists().GetFindField();
    ModelOf()->SelectBasicStructures();
    const double shown = StructureColouredShare(view);
    EXPECT_GT(shown, 0.2);
    int tabsEnded = 0;
    // The tab takes ownership of the counted renderer. Selecting it makes the data view inactive,
    // so teardown starts from a document tab in front.
    auto* tab = new BrainDocTab(nullptr, std::make_unique<CountedRenderer>(&tabsEnded), BrainDocTab::kPrimaryList);
    view->GetDocumentTabs().GetStrip()->AddTab("Untitled", true, tab);
    view->GetDocumentTabs().GetStrip()->SelectTab(1);
    EXPECT_FALSE(view->IsDataViewActive());

    // The releasing hint destroys the GL view, tab strip, scene renderer, trees, bars and panel
    // buttons. The one open tab's renderer ends exactly once, while the find field survives as the
    // same object.
    DocumentOf()->UpdateAllViews(CCorvaneDoc::kHintModelReleasing);
    EXPECT_EQ(tabsEnded, 1);
    EXPECT_EQ(view->GetGLView(), nullptr);
    EXPECT_EQ(view->GetDocumentTabs().GetStrip(), nullptr);
    EXPECT_EQ(view->GetSceneRenderer(), nullptr);
    EXPECT_EQ(view->GetStructureLists().GetHierarchicalTree(), nullptr);
    EXPECT_EQ(view->GetZoomBar(), nullptr);
    EXPECT_EQ(view->GetSidePanelButton(0), nullptr);
    EXPECT_TRUE(view->IsDataViewActive());
    EXPECT_EQ(view->GetStructureLists().GetFindField(), findField);

    // The set-model hint rebuilds everything. The wait for a width is needed before the share is
    // meaningful, and a 0.01 drop is tolerated.
    DocumentOf()->UpdateAllViews(CCorvaneDoc::kHintModelSet);
    ASSERT_NE(view->GetGLView(), nullptr);
    EXPECT_TRUE(PumpUntil([&] { return view->GetGLView()->GetWidth() > 0; }));
    EXPECT_EQ(view->GetStructureLists().GetFindField(), findField);
    EXPECT_EQ(view->GetGLView()->GetRenderer(), view->GetSceneRenderer());
    EXPECT_GT(StructureColouredShare(view), shown - 0.01);
    // After the rebuild the context can be made current with no GL error pending.
    ASSERT_TRUE(view->GetGLView()->MakeCurrent());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(AtlasWindowViewTest, EscapeLeavesTheExpandedViewAndFullScreenAndElseDoesNothing)
{
    InstallAtlases({9001});
    CCorvaneView* view = OpenDemoWindow();
    ASSERT_NE(view, nullptr);
    const wxRect normal = view->GetGLView()->GetRect();
    // With neither mode on, Escape still reports handled and leaves the layout as it was.
    EXPECT_TRUE(frame->GetCommandRoute().Run(kEscapeCommand));
    EXPECT_FALSE(view->IsExpandedView());
    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_EQ(view->GetGLView()->GetRect(), normal);

    EXPECT_TRUE(frame->GetCommandRoute().Run(kExpandedViewCommand));
    EXPECT_TRUE(view->IsExpandedView());
    EXPECT_EQ(Update(kExpandedViewCommand).checked, true);
    // In the expanded view only the 25-pixel height margin remains, and both side lists are
    // hidden.
    EXPECT_EQ(view->GetGLView()->GetRect(), Expected(view, 0, 25));
    EXPECT_FALSE(view->GetStructureLists().GetHierarchicalTree()->IsShown());
    EXPECT_FALSE(view->GetDataListPanel().GetList()->IsShown());

    EXPECT_TRUE(frame->GetCommandRoute().Run(kEscapeCommand));
    EXPECT_FALSE(view->IsExpandedView());
    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_EQ(view->GetGLView()->GetRect(), normal);
    EXPECT_TRUE(view->GetStructureLists().GetHierarchicalTree()->IsShown());

    EXPECT_TRUE(frame->GetCommandRoute().Run(kFullScreenCommand));
    EXPECT_TRUE(frame->IsFullScreen());
    EXPECT_TRUE(frame->GetCommandRoute().Run(kEscapeCommand));
    EXPECT_FALSE(frame->IsFullScreen());
}

TEST_F(AtlasWindowViewTest, TheStoredSidePanelModeLightsItsButtonAndShowsItsList)
{
    struct Case
    {
        int mode;
        bool alphabetical, hierarchical, bookmarks, findField, header;
    };
    InstallAtlases({9001});
    // Mode 0 shows the alphabetical list with the find field and header, mode 1 the hierarchy with
    // the header only, and mode 2 the bookmarks with neither. The data list shows in every mode.
    const Case cases[] = {
        {0, true, false, false, true, true},
        {1, false, true, false, false, true},
        {2, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The layout is saved before opening because the window takes its mode from the stored
        // settings when it opens.
        UserPreferences::Instance()->SaveLayoutSettings(c.mode, false, false);
        ASSERT_TRUE(OpenAtlasWindow(9001));
        CCorvaneView* view = ViewOf();
        EXPECT_EQ(view->GetSidePanelMode(), c.mode);
        for (int button = 0; button < 3; ++button)
            EXPECT_EQ(view->GetSidePanelButton(button)->GetValue(), button == c.mode) << button;
        EXPECT_EQ(view->GetStructureLists().GetAlphabeticalTree()->IsShown(), c.alphabetical);
        EXPECT_EQ(view->GetStructureLists().GetHierarchicalTree()->IsShown(), c.hierarchical);
        EXPECT_EQ(view->GetBookmarksPanel().GetTree()->IsShown(), c.bookmarks);
        EXPECT_EQ(view->GetStructureLists().GetFindField()->IsShown(), c.findField);
        EXPECT_EQ(view->GetStructureLists().GetHeader()->IsShown(), c.header);
        EXPECT_TRUE(view->GetDataListPanel().GetList()->IsShown());
        // Closing and pumping lets the next case open a fresh window.
        frame->Close(true);
        PumpPending();
    }
}

TEST_F(AtlasWindowViewTest, ClosingTheWindowStoresTheLayoutItShowed)
{
    UserPreferences::Instance()->SaveLayoutSettings(1, false, false);
    InstallAtlases({9001});
    CCorvaneView* view = OpenDemoWindow();
    ASSERT_NE(view, nullptr);
    view->SetSidePanelMode(CCorvaneView::kBookmarksMode);
    frame->GetCommandRoute().Run(kExpandedViewCommand);
    frame->Close(true);
    PumpPending();
    int mode = -1;
    bool expanded = false;
    // Starting at true proves that the load wrote the false the window stored on closing.
    bool imageControls = true;
    UserPreferences::Instance()->LoadLayoutSettings(&mode, &expanded, &imageControls);
    EXPECT_EQ(mode, CCorvaneView::kBookmarksMode);
    EXPECT_TRUE(expanded);
    EXPECT_FALSE(imageControls);
}

TEST_F(AtlasWindowViewTest, TheImageBarShowsOnlyOnAnAtlasWithImageControlsAndStepsAsideForADocumentTab)
{
    // The stored preference asks for image controls, yet atlas 9001 neither shows the bar nor
    // enables its command.
    UserPreferences::Instance()->SaveLayoutSettings(1, false, true);
    InstallAtlases({9001, 378});
    CCorvaneView* view = OpenDemoWindow(9001);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->GetImageControlsBar()->IsShown());
    EXPECT_EQ(Update(kImageControlsCommand).enabled, false);
    frame->Close(true);
    PumpPending();

    view = OpenDemoWindow(378);
    ASSERT_NE(view, nullptr);
    CViewControls* bar = view->GetImageControlsBar();
    ASSERT_TRUE(bar->IsShown());
    const int barHeight = bar->GetSize().y;
    EXPECT_GT(barHeight, 0);
    // On atlas 378 the bar's height is taken from the GL view as well.
    EXPECT_EQ(view->GetGLView()->GetRect(), Expected(view, 375, 25 + barHeight));
    RecordingCommandState item = Update(kImageControlsCommand);
    EXPECT_EQ(item.enabled, true);
    EXPECT_EQ(item.checked, true);

    int tabsEnded = 0;
    auto* tab = new BrainDocTab(nullptr, std::make_unique<CountedRenderer>(&tabsEnded), BrainDocTab::kPrimaryList);
    view->GetDocumentTabs().GetStrip()->AddTab("Untitled", true, tab);
    view->GetDocumentTabs().GetStrip()->SelectTab(1);
    EXPECT_TRUE(view->IsDocumentTabSelected());
    // With a document tab in front, the bar hides, zoom is disabled, and the command is disabled
    // but keeps its check mark.
    EXPECT_FALSE(bar->IsShown());
    EXPECT_FALSE(view->GetZoomBar()->IsEnabled());
    EXPECT_EQ(view->GetGLView()->GetRenderer(), tab->GetRenderer());
    item = Update(kImageControlsCommand);
    EXPECT_EQ(item.enabled, false);
    EXPECT_EQ(item.checked, true);

    // Back in the Data View the bar returns, and stays however often the
    // Data View is chosen again.
    for (int again = 0; again < 2; ++again) {
        // Selecting the data view twice shows that choosing it again leaves the bar shown rather
        // than toggling it.
        view->GetDocumentTabs().GetStrip()->SelectTab(0);
        EXPECT_TRUE(bar->IsShown()) << again;
        EXPECT_TRUE(view->GetZoomBar()->IsEnabled());
        EXPECT_EQ(view->GetGLView()->GetRenderer(), view->GetSceneRenderer());
    }
    // Removing the tab frees its renderer once, and the bar stays shown.
    view->GetDocumentTabs().GetStrip()->RemoveTab(1);
    EXPECT_EQ(tabsEnded, 1);
    EXPECT_TRUE(bar->IsShown());
}

}
