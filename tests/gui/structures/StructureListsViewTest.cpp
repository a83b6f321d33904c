#include "../AtlasWindowFixture.h"
#include "../GLViewFixture.h"

#include "app/frame/CMainFrame.h"
#include "app/structures/OntologyViewHeaderControl.h"
#include "app/structures/StructureListsPanel.h"
#include "app/structures/StructureRows.h"
#include "app/structures/StructureTreeCtrl.h"
#include "app/structures/TreeModelLookups.h"
#include "app/view/CCorvaneView.h"
#include "atlas/Atlas.h"
#include "atlas/BrainOntology.h"
#include "data/BrainExpressionModel.h"

#include "support/StructureAcronyms.h"

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// The structure lists of a demo-atlas window, driven by real clicks and
// keys.
class StructureListsViewTest : public AtlasWindowTest
{
protected:
    void Open(int atlasId)
    {
        InstallAtlases({atlasId});
        ASSERT_NE(OpenAtlasWindow(atlasId), nullptr);
        view = ViewOf();
        model = ModelOf();
        ontology = model->GetAtlas()->GetOntology();
    }

    const BrainStructure* S(const char* acronym) const { return ontology->FindStructureByAcronym(acronym); }

    // The structure's cell in `column`, scrolled into view; empty when the
    // list does not show it.
    wxRect ShownCell(StructureTreeCtrl* tree, const BrainStructure* structure, unsigned column)
    {
        if (!PumpUntil([&] { return tree->IsShownOnScreen(); }))
            return wxRect();
        tree->EnsureVisible(tree->ItemOf(structure));
        // The list scrolls once it has its size.
        wxRect cell;
        const bool shown = PumpUntil([&] {
            cell = tree->GetItemRect(tree->ItemOf(structure), tree->GetColumn(column));
            return !cell.IsEmpty() && cell.y >= 0 && cell.GetBottom() < tree->GetClientSize().y;
        });
        return shown ? cell : wxRect();
    }

    // A real click (or double click) at the centre of the structure's cell in
    // `column`.
    void ClickCell(StructureTreeCtrl* tree, const BrainStructure* structure, unsigned column, bool ctrl = false,
                   bool twice = false)
    {
        const wxRect cell = ShownCell(tree, structure, column);
        ASSERT_FALSE(cell.IsEmpty());
        wxUIActionSimulator simulator;
        if (ctrl)
            simulator.KeyDown(WXK_CONTROL);
        simulator.MouseMove(tree->ClientToScreen(cell.GetPosition() + cell.GetSize() / 2));
        if (twice)
            simulator.MouseDblClick();
        else
            simulator.MouseClick();
        if (ctrl)
            simulator.KeyUp(WXK_CONTROL);
        PumpPending();
    }

    std::set<std::string> AcronymsIn(const StructureMask& mask) const { return StructureAcronymsIn(*ontology, mask); }

    std::vector<std::string> RowsOf(StructureTreeCtrl* tree) const
    {
        std::vector<std::string> rows;
        for (const BrainStructure* structure : tree->GetTopLevel())
            rows.push_back(structure->acronym);
        return rows;
    }

    // The pixels that the screen shows of a structure's cell in `column`.
    std::vector<unsigned char> CellPixels(StructureTreeCtrl* tree, const BrainStructure* structure, unsigned column)
    {
        const wxRect cell = ShownCell(tree, structure, column);
        if (cell.IsEmpty())
            return {};
        const wxPoint corner = tree->ClientToScreen(cell.GetPosition());
        GdkPixbuf* pixbuf =
            gdk_pixbuf_get_from_window(gdk_get_default_root_window(), corner.x, corner.y, cell.width, cell.height);
        std::vector<unsigned char> pixels;
        if (!pixbuf)
            return pixels;
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const int rowBytes = cell.width * gdk_pixbuf_get_n_channels(pixbuf);
        for (int y = 0; y < cell.height; ++y)
            pixels.insert(pixels.end(), gdk_pixbuf_get_pixels(pixbuf) + y * stride,
                          gdk_pixbuf_get_pixels(pixbuf) + y * stride + rowBytes);
        g_object_unref(pixbuf);
        return pixels;
    }

    // Whether each structure's cell comes to differ on screen from what it
    // showed before (or, with `same`, to show it again).
    bool CellsTurn(StructureTreeCtrl* tree, const std::vector<const BrainStructure*>& structures, unsigned column,
                   const std::vector<std::vector<unsigned char>>& before, bool same)
    {
        return PumpUntil(
            [&] {
                for (std::size_t i = 0; i < structures.size(); ++i)
                    if ((CellPixels(tree, structures[i], column) == before[i]) != same)
                        return false;
                return true;
            },
            std::chrono::seconds(5));
    }

    std::vector<std::vector<unsigned char>> CellsOf(StructureTreeCtrl* tree,
                                                    const std::vector<const BrainStructure*>& structures,
                                                    unsigned column)
    {
        std::vector<std::vector<unsigned char>> cells;
        for (const BrainStructure* structure : structures)
            cells.push_back(CellPixels(tree, structure, column));
        return cells;
    }

    // Every row the list's view holds, depth first, as "text A D" with the
    // values of its two boxes, read through the toolkit's own tree model.
    static std::vector<std::string> ShownRows(StructureTreeCtrl* tree)
    {
        GtkTreeModel* rows = gtk_tree_view_get_model(GTK_TREE_VIEW(tree->GtkGetTreeView()));
        std::vector<std::string> shown;
        // By paths, as the control itself turns a clicked row into an item.
        std::function<void(GtkTreePath*)> walk = [&](GtkTreePath* parentPath) {
            GtkTreeIter parent;
            if (parentPath && !gtk_tree_model_get_iter(rows, &parent, parentPath))
                return;
            const int count = gtk_tree_model_iter_n_children(rows, parentPath ? &parent : nullptr);
            for (int i = 0; i < count; ++i) {
                GtkTreePath* path = parentPath ? gtk_tree_path_copy(parentPath) : gtk_tree_path_new();
                gtk_tree_path_append_index(path, i);
                const wxDataViewItem item = tree->GTKPathToItem(path);
                wxVariant text, a, d;
                tree->GetModel()->GetValue(text, item, StructureRows::kNameColumn);
                tree->GetModel()->GetValue(a, item, StructureRows::kShowStructureColumn);
                tree->GetModel()->GetValue(d, item, StructureRows::kShowDataColumn);
                shown.push_back(text.GetString().utf8_string() + " " + std::to_string(a.GetLong()) + " " +
                                std::to_string(d.GetLong()));
                GtkTreeIter row;
                if (gtk_tree_model_get_iter(rows, &row, path) && gtk_tree_model_iter_has_child(rows, &row))
                    walk(path);
                gtk_tree_path_free(path);
            }
        };
        walk(nullptr);
        return shown;
    }

    // The structures of the rows the tree view lays out, top to bottom, read
    // from its own rows, opened and closed, and turned into items by the
    // control. A path past the view's rows has no area.
    static std::vector<const BrainStructure*> LaidOutRows(StructureTreeCtrl* tree)
    {
        GtkTreeView* treeView = GTK_TREE_VIEW(tree->GtkGetTreeView());
        std::vector<const BrainStructure*> rows;
        int lastTop = INT_MIN;
        GtkTreePath* path = gtk_tree_path_new_first();
        while (gtk_tree_path_get_depth(path) > 0) {
            GdkRectangle row;
            gtk_tree_view_get_background_area(treeView, path, nullptr, &row);
            if (row.height == 0) {
                if (gtk_tree_path_up(path) && gtk_tree_path_get_depth(path) > 0)
                    gtk_tree_path_next(path);
                continue;
            }
            EXPECT_GT(row.y, lastTop);
            lastTop = row.y;
            rows.push_back(tree->StructureOf(tree->GTKPathToItem(path)));
            if (gtk_tree_view_row_expanded(treeView, path))
                gtk_tree_path_down(path);
            else
                gtk_tree_path_next(path);
        }
        gtk_tree_path_free(path);
        return rows;
    }

    // What a row should show: its text and its boxes' ticked (1) and
    // enabled (2) flags.
    std::string ExpectedRow(const std::string& name, const BrainStructure* structure) const
    {
        const long a = (model->GetAtlasStructures().Intersects(structure->selfMask) ? 1 : 0) | 2;
        const long d = (model->GetExpressionFilter().Intersects(structure->selfMask) ? 1 : 0) | 2;
        return name + " (" + structure->acronym + ") " + std::to_string(a) + " " + std::to_string(d);
    }

    CCorvaneView* view = nullptr;
    BrainExpressionModel* model = nullptr;
    BrainOntology* ontology = nullptr;
};

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Both lists hold every row they should, in order, with their texts and
// ticks, whatever model serves them.
TEST_F(StructureListsViewTest, TheListsHoldEveryRowInOrderWithItsTicks)
{
    Open(9001);
    StructureMask shown = ontology->CreateStructureMask();
    shown.Merge(S("CTX")->selfMask, true);
    shown.Merge(S("THsm")->selfMask, true);
    model->SetAtlasStructures(shown, true);
    StructureMask filter = ontology->CreateStructureMask();
    filter.Merge(S("HY")->selfMask, true);
    filter.Merge(S("AUD")->selfMask, true);
    model->SetExpressionFilter(filter, true);

    view->SetSidePanelMode(CCorvaneView::kAlphabeticalMode);
    for (const char* findText : {"", "thal", "AREA", "(", "nothing like it"}) {
        SCOPED_TRACE(findText);
        view->GetStructureLists().GetFindField()->SetValue(findText);
        std::vector<std::string> expected;
        for (int i = 0; i < ontology->GetStructureCount(); ++i) {
            const BrainStructure* structure = ontology->GetStructureByAlphabeticalIndex(i);
            if (Lower(structure->name + "\n" + structure->acronym).find(Lower(findText)) != std::string::npos)
                expected.push_back(ExpectedRow(structure->name, structure));
        }
        EXPECT_EQ(ShownRows(view->GetStructureLists().GetAlphabeticalTree()), expected);
    }

    std::vector<std::string> expected;
    std::function<void(const BrainStructure*)> add = [&](const BrainStructure* structure) {
        expected.push_back(ExpectedRow(structure->shortName, structure));
        for (const BrainStructure* child : structure->children)
            add(child);
    };
    add(ontology->GetStructureByIndex(1));
    add(ontology->GetStructureByIndex(0));
    EXPECT_EQ(ShownRows(view->GetStructureLists().GetHierarchicalTree()), expected);
}

// A change of the model's sets shows in every visible row at once, not only
// in the row that was clicked: nothing else repaints the list.
TEST_F(StructureListsViewTest, TicksShowTheModelAtOnceInEveryRow)
{
    Open(9001);
    view->SetSidePanelMode(CCorvaneView::kHierarchicalMode);
    StructureTreeCtrl* hierarchy = view->GetStructureLists().GetHierarchicalTree();
    model->SetExpressionFilter(ontology->CreateStructureMask(), true);
    ClickCell(hierarchy, S("TH"), StructureRows::kNameColumn);
    Settle();
    const std::vector<const BrainStructure*> children = {S("THsm"), S("THpm")};
    const auto unticked = CellsOf(hierarchy, children, StructureRows::kShowDataColumn);

    // "D" on the parent ticks the children, and again clears them.
    ClickCell(hierarchy, S("TH"), StructureRows::kShowDataColumn);
    ASSERT_TRUE(PumpUntil([&] { return model->GetExpressionFilter().Intersects(S("THsm")->selfMask); }));
    EXPECT_TRUE(CellsTurn(hierarchy, children, StructureRows::kShowDataColumn, unticked, false));
    ClickCell(hierarchy, S("TH"), StructureRows::kShowDataColumn);
    ASSERT_TRUE(PumpUntil([&] { return !model->GetExpressionFilter().Intersects(S("THsm")->selfMask); }));
    EXPECT_TRUE(CellsTurn(hierarchy, children, StructureRows::kShowDataColumn, unticked, true));

    // Show Outer Structures ticks "A" of the outer structures in the
    // alphabetical list.
    view->SetSidePanelMode(CCorvaneView::kAlphabeticalMode);
    StructureTreeCtrl* list = view->GetStructureLists().GetAlphabeticalTree();
    model->SetAtlasStructures(ontology->CreateStructureMask(), true);
    Settle();
    const std::vector<const BrainStructure*> outer = {S("CB"), S("CTX")};
    const auto hidden = CellsOf(list, outer, StructureRows::kShowStructureColumn);
    ASSERT_TRUE(frame->GetCommandRoute().Run(32782));
    ASSERT_TRUE(model->GetAtlasStructures().Intersects(S("CTX")->selfMask));
    EXPECT_TRUE(CellsTurn(list, outer, StructureRows::kShowStructureColumn, hidden, false));
}

TEST_F(StructureListsViewTest, FindTreeItemSelectsInTheActiveListOnly)
{
    Open(9001);
    view->SetSidePanelMode(CCorvaneView::kHierarchicalMode);
    StructureTreeCtrl* hierarchy = view->GetStructureLists().GetHierarchicalTree();
    EXPECT_EQ(view->GetStructureLists().GetActiveStructureTree(), hierarchy);
    // The root record leads, No Annotation follows the whole tree.
    EXPECT_EQ(hierarchy->GetTopLevel(),
              (std::vector<const BrainStructure*>{ontology->GetStructureByIndex(1), ontology->GetStructureByIndex(0)}));

    // The demo atlas keeps display level 3.
    EXPECT_TRUE(hierarchy->IsExpanded(hierarchy->ItemOf(S("TH"))));
    EXPECT_FALSE(hierarchy->IsExpanded(hierarchy->ItemOf(S("VIS"))));
    EXPECT_TRUE(view->GetStructureLists().FindTreeItem(S("VIS4-6")));
    EXPECT_EQ(hierarchy->GetSelectedStructure(), S("VIS4-6"));
    EXPECT_TRUE(hierarchy->IsExpanded(hierarchy->ItemOf(S("VIS"))));
    EXPECT_TRUE(view->GetStructureLists().FindTreeItem(nullptr));
    EXPECT_EQ(hierarchy->GetSelectedStructure(), nullptr);

    // Filtered out of the alphabetical list: not found.
    view->SetSidePanelMode(CCorvaneView::kAlphabeticalMode);
    view->GetStructureLists().GetFindField()->SetValue("thal");
    EXPECT_EQ(RowsOf(view->GetStructureLists().GetAlphabeticalTree()), (std::vector<std::string>{"HY", "HYl", "HYm", "TH", "THpm", "THsm"}));
    EXPECT_FALSE(view->GetStructureLists().FindTreeItem(S("MO")));
    EXPECT_TRUE(view->GetStructureLists().FindTreeItem(S("THsm")));
    EXPECT_EQ(view->GetStructureLists().GetSelectedStructureText(), "Thalamus, sensory-motor part (THsm)");

    // No list in the bookmarks mode: nothing to do, and no failure.
    view->SetSidePanelMode(CCorvaneView::kBookmarksMode);
    EXPECT_EQ(view->GetStructureLists().GetActiveStructureTree(), nullptr);
    EXPECT_TRUE(view->GetStructureLists().FindTreeItem(S("MO")));
    EXPECT_EQ(view->GetStructureLists().GetSelectedStructureText(), "");
}

// The hierarchy lays out each structure below its parent in the ontology's
// order, open down to the atlas's display level, and the control finds
// each row's item where the view put it, after a refill as after the first
// fill.
TEST_F(StructureListsViewTest, TheHierarchyLaysOutItsRowsOpenDownToTheDisplayLevel)
{
    Open(9001);
    view->SetSidePanelMode(CCorvaneView::kHierarchicalMode);
    StructureTreeCtrl* hierarchy = view->GetStructureLists().GetHierarchicalTree();
    ASSERT_TRUE(PumpUntil([&] { return hierarchy->IsShownOnScreen(); }));
    std::vector<const BrainStructure*> expected;
    std::function<void(const BrainStructure*)> add = [&](const BrainStructure* structure) {
        expected.push_back(structure);
        // The demo atlas keeps display level 3.
        if (!structure->children.empty() && structure->level < 3)
            for (const BrainStructure* child : structure->children)
                add(child);
    };
    add(ontology->GetStructureByIndex(1));
    add(ontology->GetStructureByIndex(0));
    ASSERT_GT(expected.size(), 10u);
    for (int fill = 0; fill < 2; ++fill) {
        SCOPED_TRACE(fill);
        if (fill == 1)
            hierarchy->ShowStructures(hierarchy->GetTopLevel(), 3);
        PumpPending();
        EXPECT_EQ(LaidOutRows(hierarchy), expected);
        for (const BrainStructure* row : expected)
            EXPECT_EQ(hierarchy->IsExpanded(hierarchy->ItemOf(row)),
                      !row->children.empty() && row->level < 3)
                << row->acronym;
    }

    // Opening a closed row lays out its children below it.
    hierarchy->Expand(hierarchy->ItemOf(S("VIS")));
    const auto vis = std::find(expected.begin(), expected.end(), S("VIS"));
    ASSERT_NE(vis, expected.end());
    expected.insert(vis + 1, S("VIS")->children.begin(), S("VIS")->children.end());
    EXPECT_EQ(LaidOutRows(hierarchy), expected);
}

// A glue that fails its checks at a refill, as one that replaced its model
// on clearing would, leaves the hierarchy on the glue's own lookups for good:
// it still holds every row in order, opens them down to the display level
// and reveals a closed one.
TEST_F(StructureListsViewTest, TheHierarchyKeepsEveryRowOnTheGluesOwnLookups)
{
    Open(9001);
    view->SetSidePanelMode(CCorvaneView::kHierarchicalMode);
    StructureTreeCtrl* hierarchy = view->GetStructureLists().GetHierarchicalTree();
    ASSERT_TRUE(PumpUntil([&] { return hierarchy->IsShownOnScreen(); }));
    GtkTreeModel* glueModel = gtk_tree_view_get_model(GTK_TREE_VIEW(hierarchy->GtkGetTreeView()));
    // This toolkit's glue passes the checks.
    ASSERT_TRUE(AnswersRowLookupsFromIndex(glueModel));

    struct ChecksPassAgain
    {
        ~ChecksPassAgain() { FailGlueChecksForTesting(false); }
    } checksPassAgain;
    FailGlueChecksForTesting(true);
    hierarchy->ShowStructures(hierarchy->GetTopLevel(), 3);
    FailGlueChecksForTesting(false);
    EXPECT_FALSE(AnswersRowLookupsFromIndex(glueModel));
    hierarchy->ShowStructures(hierarchy->GetTopLevel(), 3);
    EXPECT_FALSE(AnswersRowLookupsFromIndex(glueModel));
    PumpPending();

    std::vector<std::string> everyRow;
    std::vector<const BrainStructure*> laidOut;
    std::function<void(const BrainStructure*, bool)> add = [&](const BrainStructure* structure, bool shown) {
        everyRow.push_back(ExpectedRow(structure->shortName, structure));
        if (shown)
            laidOut.push_back(structure);
        // The demo atlas keeps display level 3.
        for (const BrainStructure* child : structure->children)
            add(child, shown && structure->level < 3);
    };
    add(ontology->GetStructureByIndex(1), true);
    add(ontology->GetStructureByIndex(0), true);
    EXPECT_EQ(ShownRows(hierarchy), everyRow);
    EXPECT_EQ(LaidOutRows(hierarchy), laidOut);

    ASSERT_FALSE(hierarchy->IsExpanded(hierarchy->ItemOf(S("AUD"))));
    ASSERT_TRUE(hierarchy->SelectStructure(S("AUD4-6")));
    EXPECT_EQ(hierarchy->GetSelectedStructure(), S("AUD4-6"));
    EXPECT_TRUE(hierarchy->IsExpanded(hierarchy->ItemOf(S("AUD"))));
    EXPECT_FALSE(hierarchy->GetItemRect(hierarchy->ItemOf(S("AUD4-6"))).IsEmpty());
}

TEST_F(StructureListsViewTest, SwitchingFromTheAlphabeticalListRevealsTheSelectionInTheHierarchy)
{
    Open(9001);
    view->SetSidePanelMode(CCorvaneView::kAlphabeticalMode);
    StructureTreeCtrl* list = view->GetStructureLists().GetAlphabeticalTree();
    const std::set<std::string> shown = AcronymsIn(model->GetAtlasStructures());
    ClickCell(list, S("AUD4-6"), StructureRows::kNameColumn);
    ASSERT_TRUE(PumpUntil([&] { return model->GetHighlightedStructure() == S("AUD4-6"); }));
    // A click on the name only selects.
    EXPECT_EQ(AcronymsIn(model->GetAtlasStructures()), shown);

    StructureTreeCtrl* hierarchy = view->GetStructureLists().GetHierarchicalTree();
    ASSERT_FALSE(hierarchy->IsExpanded(hierarchy->ItemOf(S("AUD"))));
    view->SetSidePanelMode(CCorvaneView::kHierarchicalMode);
    EXPECT_EQ(hierarchy->GetSelectedStructure(), S("AUD4-6"));
    EXPECT_TRUE(hierarchy->IsExpanded(hierarchy->ItemOf(S("AUD"))));
    EXPECT_FALSE(hierarchy->GetItemRect(hierarchy->ItemOf(S("AUD4-6"))).IsEmpty());
}

TEST_F(StructureListsViewTest, CheckBoxClicksSwitchTheModelAfterTheClick)
{
    Open(9001);
    view->SetSidePanelMode(CCorvaneView::kHierarchicalMode);
    StructureTreeCtrl* hierarchy = view->GetStructureLists().GetHierarchicalTree();
    const StructureMask atlasBefore = model->GetAtlasStructures();
    const bool thalamusShown = atlasBefore.Intersects(S("TH")->selfMask);

    // "A" alone: switched, and selected when it comes on.
    ClickCell(hierarchy, S("TH"), StructureRows::kShowStructureColumn);
    EXPECT_TRUE(PumpUntil([&] { return model->GetAtlasStructures().Intersects(S("TH")->selfMask) != thalamusShown; }));
    EXPECT_EQ(hierarchy->GetSelectedStructure(), S("TH"));
    EXPECT_EQ(model->GetHighlightedStructure(), S("TH"));

    // "D" with Ctrl: the siblings follow the clicked one.
    model->SetExpressionFilter(ontology->CreateStructureMask(), true);
    ClickCell(hierarchy, S("HY"), StructureRows::kShowDataColumn, true);
    EXPECT_TRUE(PumpUntil([&] { return model->GetExpressionFilter().Intersects(S("HY")->selfMask); }));
    EXPECT_EQ(AcronymsIn(model->GetExpressionFilter()), (std::set<std::string>{"TH", "HY"}));
    EXPECT_EQ(model->GetHighlightedStructure(), S("HY"));
    // Without Ctrl the subtree goes off.
    ClickCell(hierarchy, S("TH"), StructureRows::kShowDataColumn);
    EXPECT_TRUE(PumpUntil([&] { return AcronymsIn(model->GetExpressionFilter()) == std::set<std::string>{"HY"}; }));

    // A double click is two clicks, and leaves the row open.
    ClickCell(hierarchy, S("TH"), StructureRows::kShowDataColumn, false, true);
    Settle();
    EXPECT_EQ(AcronymsIn(model->GetExpressionFilter()), (std::set<std::string>{"HY"}));
    EXPECT_TRUE(hierarchy->IsExpanded(hierarchy->ItemOf(S("TH"))));

    // Space switches the selected row's "A" while the scene is in front.
    const bool shown = model->GetAtlasStructures().Intersects(S("TH")->selfMask);
    hierarchy->SetFocus();
    wxUIActionSimulator().Char(WXK_SPACE);
    EXPECT_TRUE(PumpUntil([&] { return model->GetAtlasStructures().Intersects(S("TH")->selfMask) != shown; }));
}

TEST_F(StructureListsViewTest, AClickInAWhileAnotherRendererIsInFrontDoesNothing)
{
    Open(9001);
    view->SetSidePanelMode(CCorvaneView::kHierarchicalMode);
    StructureTreeCtrl* hierarchy = view->GetStructureLists().GetHierarchicalTree();
    ClearingRenderer other;
    view->ActivateRenderer(&other);
    ASSERT_FALSE(view->IsDataViewActive());
    model->SetHighlightedStructure(S("CTX"), true);
    view->GetStructureLists().FindTreeItem(S("CTX"));
    const StructureMask before = model->GetAtlasStructures();

    ClickCell(hierarchy, S("TH"), StructureRows::kShowStructureColumn);
    Settle();
    EXPECT_EQ(AcronymsIn(model->GetAtlasStructures()), AcronymsIn(before));
    EXPECT_EQ(model->GetHighlightedStructure(), S("CTX"));
    EXPECT_EQ(hierarchy->GetSelectedStructure(), S("CTX"));
    // "D" still works there.
    model->SetExpressionFilter(ontology->CreateStructureMask(), true);
    ClickCell(hierarchy, S("TH"), StructureRows::kShowDataColumn);
    EXPECT_TRUE(PumpUntil([&] { return !AcronymsIn(model->GetExpressionFilter()).empty(); }));
    EXPECT_EQ(AcronymsIn(model->GetExpressionFilter()), (std::set<std::string>{"TH", "THsm", "THpm"}));
    EXPECT_EQ(model->GetHighlightedStructure(), S("TH"));

    // Typed keys do not search the names either; in front again, they do.
    hierarchy->SetFocus();
    wxUIActionSimulator().Text("hy");
    Settle();
    EXPECT_EQ(hierarchy->GetSelectedStructure(), S("TH"));
    view->ActivateRenderer(nullptr);
    wxUIActionSimulator().Char(WXK_ESCAPE);
    wxUIActionSimulator().Text("hy");
    EXPECT_TRUE(PumpUntil([&] { return hierarchy->GetSelectedStructure() == S("HY"); }));
}

TEST_F(StructureListsViewTest, TheMicroarrayAtlasNeverSwitchesMeshesByClick)
{
    Open(351);
    view->SetSidePanelMode(CCorvaneView::kHierarchicalMode);
    StructureTreeCtrl* hierarchy = view->GetStructureLists().GetHierarchicalTree();
    const BrainStructure* first = ontology->GetStructureByIndex(1);
    const std::set<std::string> before = AcronymsIn(model->GetAtlasStructures());
    ClickCell(hierarchy, first, StructureRows::kShowStructureColumn);
    Settle();
    EXPECT_EQ(AcronymsIn(model->GetAtlasStructures()), before);
    EXPECT_EQ(hierarchy->GetSelectedStructure(), first);
}

TEST_F(StructureListsViewTest, TheHeaderNamesItsColumnsAndExplainsTheBoxes)
{
    Open(9001);
    OntologyViewHeaderControl* header = view->GetStructureLists().GetHeader();
    ASSERT_EQ(header->GetColumnCount(), 4u);
    const char* titles[] = {"Structure", "", "A", "D"};
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(header->GetHeaderColumn(i).GetTitle(), titles[i]);
        EXPECT_FALSE(header->GetHeaderColumn(i).IsResizeable());
        EXPECT_FALSE(header->GetHeaderColumn(i).IsSortable());
    }
    EXPECT_EQ(header->GetHeaderColumn(0).GetWidth(), view->GetNameColumnWidth());
    const int iconColumn = view->GetIconWidth() + 12;
    EXPECT_EQ(header->GetIconColumnWidth(), iconColumn);
    const int a = view->GetNameColumnWidth() + iconColumn;
    EXPECT_EQ(header->GetToolTipAt(a), "Show atlas structure");
    EXPECT_EQ(header->GetToolTipAt(a + iconColumn), "Show data ");
    EXPECT_EQ(header->GetToolTipAt(10), "");
}

} // namespace
