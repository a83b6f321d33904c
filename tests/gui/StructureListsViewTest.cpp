/*
 * Checks the side panel's structure lists in an atlas window as a user meets them: the
 * hierarchical and alphabetical trees, the find field's filter, the check-box columns and the
 * header. Each test calls Open first, which caches the view, the model and its ontology for the
 * helpers. S looks structures up by acronym and ClickCell turns them into real mouse events at
 * their cells through wxUIActionSimulator. Effects that arrive later are awaited with PumpUntil;
 * effects that must not happen are checked after the short fixed wait of this class's Settle.
 */
#include "AtlasWindowFixture.h"
#include "GLViewFixture.h"

#include "app/CCorvaneView.h"
#include "app/CMainFrame.h"
#include "app/OntologyViewHeaderControl.h"
#include "app/StructureListModel.h"
#include "app/StructureTreeCtrl.h"
#include "atlas/Atlas.h"
#include "atlas/BrainOntology.h"
#include "data/BrainExpressionModel.h"

#include "support/StructureAcronyms.h"

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The structure lists of a demo-atlas window, driven by real clicks and
// keys.
class StructureListsViewTest : public AtlasWindowTest
{
protected:
    // Must run first in every test: each helper below reads ontology, and the tests read view and
    // model.
    void Open(int atlasId)
    {
        InstallAtlases({atlasId});
        ASSERT_NE(OpenAtlasWindow(atlasId), nullptr);
        view = ViewOf();
        model = ModelOf();
        ontology = model->GetAtlas()->GetOntology();
    }

    // Tests compare structures by pointer, so expected values must come from this same ontology.
    const BrainStructure* S(const char* acronym) const { return ontology->FindStructureByAcronym(acronym); }
    static wxDataViewItem ItemOf(const BrainStructure* structure) { return StructureListModel::ItemOf(structure); }

    // A real click (or double click) at the centre of the structure's cell in
    // `column`.
    void ClickCell(StructureTreeCtrl* tree, const BrainStructure* structure, unsigned column, bool ctrl = false,
                   bool twice = false)
    {
        // A cell has a usable rectangle only once the tree is on screen.
        ASSERT_TRUE(PumpUntil([&] { return tree->IsShownOnScreen(); }));
        tree->EnsureVisible(ItemOf(structure));
        // The list scrolls once it has its size.
        wxRect cell;
        // The cell must lie wholly inside the client area, since a click outside it would hit
        // another row or nothing; the rectangle is read again each round because the scroll
        // completes over several events.
        ASSERT_TRUE(PumpUntil([&] {
            cell = tree->GetItemRect(ItemOf(structure), tree->GetColumn(column));
            return !cell.IsEmpty() && cell.y >= 0 && cell.GetBottom() < tree->GetClientSize().y;
        }));
        wxUIActionSimulator simulator;
        // Control goes down before the move and up after the click, so the click arrives with Ctrl
        // held.
        if (ctrl)
            simulator.KeyDown(WXK_CONTROL);
        // For example, a cell at (300, 40) of size 20 by 18 is clicked at client point (310, 49),
        // turned into screen coordinates for the simulator.
        simulator.MouseMove(tree->ClientToScreen(cell.GetPosition() + cell.GetSize() / 2));
        if (twice)
            simulator.MouseDblClick();
        else
            simulator.MouseClick();
        if (ctrl)
            simulator.KeyUp(WXK_CONTROL);
        // Handles only what is queued now; the callers wait for the click's effects themselves.
        PumpPending();
    }

    // For what must not happen: long enough for a click and its posted
    // toggles to have run.
    void Settle() { PumpUntil([] { return false; }, std::chrono::milliseconds(150)); }

    // A set, so comparisons ignore order and duplicates.
    std::set<std::string> AcronymsIn(const StructureMask& mask) const { return StructureAcronymsIn(*ontology, mask); }

    // Reads the list model's top-level rows in model order, not what is drawn on screen.
    std::vector<std::string> RowsOf(StructureTreeCtrl* tree) const
    {
        std::vector<std::string> rows;
        auto* rowsModel = dynamic_cast<StructureListModel*>(tree->GetModel());
        for (const BrainStructure* structure : rowsModel->GetTopLevel())
            rows.push_back(structure->acronym);
        return rows;
    }

    CCorvaneView* view = nullptr;
    BrainExpressionModel* model = nullptr;
    BrainOntology* ontology = nullptr;
};

// Only the tree of the current mode is searched; FindTreeItem returns false only when that tree
// lacks the structure, and true when there is no tree at all.
TEST_F(StructureListsViewTest, FindTreeItemSelectsInTheActiveListOnly)
{
    Open(9001);
    view->SetSidePanelMode(CCorvaneView::kHierarchicalMode);
    StructureTreeCtrl* hierarchy = view->GetHierarchicalTree();
    EXPECT_EQ(view->GetActiveStructureTree(), hierarchy);
    // The root record leads, No Annotation follows the whole tree.
    EXPECT_EQ(dynamic_cast<StructureListModel*>(hierarchy->GetModel())->GetTopLevel(),
              (std::vector<const BrainStructure*>{ontology->GetStructureByIndex(1), ontology->GetStructureByIndex(0)}));

    // The demo atlas keeps display level 3.
    EXPECT_TRUE(hierarchy->IsExpanded(ItemOf(S("TH"))));
    EXPECT_FALSE(hierarchy->IsExpanded(ItemOf(S("VIS"))));
    EXPECT_TRUE(view->FindTreeItem(S("VIS4-6")));
    EXPECT_EQ(hierarchy->GetSelectedStructure(), S("VIS4-6"));
    EXPECT_TRUE(hierarchy->IsExpanded(ItemOf(S("VIS"))));
    // A null structure clears the selection and still counts as found.
    EXPECT_TRUE(view->FindTreeItem(nullptr));
    EXPECT_EQ(hierarchy->GetSelectedStructure(), nullptr);

    // Filtered out of the alphabetical list: not found.
    view->SetSidePanelMode(CCorvaneView::kAlphabeticalMode);
    // Setting the find field filters the alphabetical list; the expected rows are the ones the
    // demo atlas keeps for "thal", in list order.
    view->GetFindField()->SetValue("thal");
    EXPECT_EQ(RowsOf(view->GetAlphabeticalTree()), (std::vector<std::string>{"HY", "HYl", "HYm", "TH", "THpm", "THsm"}));
    // MO is filtered out, so it cannot be selected, while THsm is still listed.
    EXPECT_FALSE(view->FindTreeItem(S("MO")));
    EXPECT_TRUE(view->FindTreeItem(S("THsm")));
    EXPECT_EQ(view->GetSelectedStructureText(), "Thalamus, sensory-motor part (THsm)");

    // No list in the bookmarks mode: nothing to do, and no failure.
    view->SetSidePanelMode(CCorvaneView::kBookmarksMode);
    EXPECT_EQ(view->GetActiveStructureTree(), nullptr);
    // With no active tree the call succeeds and leaves no selected-structure text.
    EXPECT_TRUE(view->FindTreeItem(S("MO")));
    EXPECT_EQ(view->GetSelectedStructureText(), "");
}

// A selection made in the alphabetical list is carried into the hierarchy when the mode switches,
// opening AUD so the row is laid out.
TEST_F(StructureListsViewTest, SwitchingFromTheAlphabeticalListRevealsTheSelectionInTheHierarchy)
{
    Open(9001);
    view->SetSidePanelMode(CCorvaneView::kAlphabeticalMode);
    StructureTreeCtrl* list = view->GetAlphabeticalTree();
    const std::set<std::string> shown = AcronymsIn(model->GetAtlasStructures());
    ClickCell(list, S("AUD4-6"), StructureListModel::kNameColumn);
    // The highlight follows the click through posted events, so it is awaited.
    ASSERT_TRUE(PumpUntil([&] { return model->GetHighlightedStructure() == S("AUD4-6"); }));
    // A click on the name only selects.
    EXPECT_EQ(AcronymsIn(model->GetAtlasStructures()), shown);

    StructureTreeCtrl* hierarchy = view->GetHierarchicalTree();
    // Checked before the switch so the expansion below is known to come from it.
    ASSERT_FALSE(hierarchy->IsExpanded(ItemOf(S("AUD"))));
    view->SetSidePanelMode(CCorvaneView::kHierarchicalMode);
    EXPECT_EQ(hierarchy->GetSelectedStructure(), S("AUD4-6"));
    EXPECT_TRUE(hierarchy->IsExpanded(ItemOf(S("AUD"))));
    // A non-empty rectangle shows the row is laid out under its opened parent.
    EXPECT_FALSE(hierarchy->GetItemRect(ItemOf(S("AUD4-6"))).IsEmpty());
}

// Clicks in the A and D columns change the model only once the click has been handled, so each
// change is awaited.
TEST_F(StructureListsViewTest, CheckBoxClicksSwitchTheModelAfterTheClick)
{
    Open(9001);
    view->SetSidePanelMode(CCorvaneView::kHierarchicalMode);
    StructureTreeCtrl* hierarchy = view->GetHierarchicalTree();
    const StructureMask atlasBefore = model->GetAtlasStructures();
    // The starting state is read so the test holds whichever way TH begins.
    const bool thalamusShown = atlasBefore.Intersects(S("TH")->selfMask);

    // "A" alone: switched, and selected when it comes on.
    ClickCell(hierarchy, S("TH"), StructureListModel::kShowStructureColumn);
    EXPECT_TRUE(PumpUntil([&] { return model->GetAtlasStructures().Intersects(S("TH")->selfMask) != thalamusShown; }));
    EXPECT_EQ(hierarchy->GetSelectedStructure(), S("TH"));
    EXPECT_EQ(model->GetHighlightedStructure(), S("TH"));

    // "D" with Ctrl: the siblings follow the clicked one.
    model->SetExpressionFilter(ontology->CreateStructureMask(), true);
    ClickCell(hierarchy, S("HY"), StructureListModel::kShowDataColumn, true);
    EXPECT_TRUE(PumpUntil([&] { return model->GetExpressionFilter().Intersects(S("HY")->selfMask); }));
    EXPECT_EQ(AcronymsIn(model->GetExpressionFilter()), (std::set<std::string>{"TH", "HY"}));
    EXPECT_EQ(model->GetHighlightedStructure(), S("HY"));
    // Without Ctrl the subtree goes off.
    ClickCell(hierarchy, S("TH"), StructureListModel::kShowDataColumn);
    EXPECT_TRUE(PumpUntil([&] { return AcronymsIn(model->GetExpressionFilter()) == std::set<std::string>{"HY"}; }));

    // A double click is two clicks, and leaves the row open.
    ClickCell(hierarchy, S("TH"), StructureListModel::kShowDataColumn, false, true);
    // The two clicks switch TH's D on and off again, so the filter ends as it was; with no change
    // to wait for, only the fixed wait fits.
    Settle();
    EXPECT_EQ(AcronymsIn(model->GetExpressionFilter()), (std::set<std::string>{"HY"}));
    EXPECT_TRUE(hierarchy->IsExpanded(ItemOf(S("TH"))));

    // Space switches the selected row's "A" while the scene is in front.
    const bool shown = model->GetAtlasStructures().Intersects(S("TH")->selfMask);
    // The wait below checks TH, so TH's row is the selected one after the clicks on it.
    hierarchy->SetFocus();
    wxUIActionSimulator().Char(WXK_SPACE);
    EXPECT_TRUE(PumpUntil([&] { return model->GetAtlasStructures().Intersects(S("TH")->selfMask) != shown; }));
}

// With another renderer in front, A clicks and type-ahead are ignored while D clicks still change
// the filter and move the highlight.
TEST_F(StructureListsViewTest, AClickInAWhileAnotherRendererIsInFrontDoesNothing)
{
    Open(9001);
    view->SetSidePanelMode(CCorvaneView::kHierarchicalMode);
    StructureTreeCtrl* hierarchy = view->GetHierarchicalTree();
    // Activating any renderer but the data view's takes the front, as IsDataViewActive then
    // reports.
    ClearingRenderer other;
    view->ActivateRenderer(&other);
    ASSERT_FALSE(view->IsDataViewActive());
    // CTX is both highlighted and selected so the ignored click can be seen to leave both alone.
    model->SetHighlightedStructure(S("CTX"), true);
    view->FindTreeItem(S("CTX"));
    const StructureMask before = model->GetAtlasStructures();

    ClickCell(hierarchy, S("TH"), StructureListModel::kShowStructureColumn);
    Settle();
    EXPECT_EQ(AcronymsIn(model->GetAtlasStructures()), AcronymsIn(before));
    EXPECT_EQ(model->GetHighlightedStructure(), S("CTX"));
    EXPECT_EQ(hierarchy->GetSelectedStructure(), S("CTX"));
    // "D" still works there.
    model->SetExpressionFilter(ontology->CreateStructureMask(), true);
    ClickCell(hierarchy, S("TH"), StructureListModel::kShowDataColumn);
    EXPECT_TRUE(PumpUntil([&] { return !AcronymsIn(model->GetExpressionFilter()).empty(); }));
    // A plain D click adds TH together with its subtree THsm and THpm.
    EXPECT_EQ(AcronymsIn(model->GetExpressionFilter()), (std::set<std::string>{"TH", "THsm", "THpm"}));
    EXPECT_EQ(model->GetHighlightedStructure(), S("TH"));

    // Typed keys do not search the names either; in front again, they do.
    hierarchy->SetFocus();
    wxUIActionSimulator().Text("hy");
    // Type-ahead would move the selection only if the keys were searched, so a fixed wait comes
    // before the check.
    Settle();
    EXPECT_EQ(hierarchy->GetSelectedStructure(), S("TH"));
    view->ActivateRenderer(nullptr);
    wxUIActionSimulator().Char(WXK_ESCAPE);
    wxUIActionSimulator().Text("hy");
    EXPECT_TRUE(PumpUntil([&] { return hierarchy->GetSelectedStructure() == S("HY"); }));
}

// A click in the A column of atlas 351 leaves the shown meshes alone but still selects the row;
// index 1 is the record the hierarchy lists first.
TEST_F(StructureListsViewTest, TheMicroarrayAtlasNeverSwitchesMeshesByClick)
{
    Open(351);
    view->SetSidePanelMode(CCorvaneView::kHierarchicalMode);
    StructureTreeCtrl* hierarchy = view->GetHierarchicalTree();
    const BrainStructure* first = ontology->GetStructureByIndex(1);
    const std::set<std::string> before = AcronymsIn(model->GetAtlasStructures());
    ClickCell(hierarchy, first, StructureListModel::kShowStructureColumn);
    Settle();
    EXPECT_EQ(AcronymsIn(model->GetAtlasStructures()), before);
    EXPECT_EQ(hierarchy->GetSelectedStructure(), first);
}

// The header's four columns are fixed in width and order; its tool tips are looked up by x
// position.
TEST_F(StructureListsViewTest, TheHeaderNamesItsColumnsAndExplainsTheBoxes)
{
    Open(9001);
    OntologyViewHeaderControl* header = view->GetHeader();
    ASSERT_EQ(header->GetColumnCount(), 4u);
    const char* titles[] = {"Structure", "", "A", "D"};
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(header->GetHeaderColumn(i).GetTitle(), titles[i]);
        EXPECT_FALSE(header->GetHeaderColumn(i).IsResizeable());
        EXPECT_FALSE(header->GetHeaderColumn(i).IsSortable());
    }
    EXPECT_EQ(header->GetHeaderColumn(0).GetWidth(), view->GetNameColumnWidth());
    // Each icon column is the icon width plus 12 pixels: with a 16-pixel icon and a 200-pixel name
    // column the icon column is 28 wide, A starts at 228 and D at 256.
    const int iconColumn = view->GetIconWidth() + 12;
    EXPECT_EQ(header->GetIconColumnWidth(), iconColumn);
    const int a = view->GetNameColumnWidth() + iconColumn;
    EXPECT_EQ(header->GetToolTipAt(a), "Show atlas structure");
    EXPECT_EQ(header->GetToolTipAt(a + iconColumn), "Show data ");
    // x = 10 lies in the name column, which has no tool tip.
    EXPECT_EQ(header->GetToolTipAt(10), "");
}

} // namespace
