/*
 * Tests StructureTreeCtrl alone, outside any atlas window. One frame holds the tree, which
 * ShowStructures fills from a list of top-level structures and a display level. A listener reports
 * every row's boxes as ticked and records each icon click. The demo member installs the atlas
 * before SetUp runs, so FindAtlas(9001) finds it. The tests check which rows start open, what
 * SelectStructure finds and reveals, and that only clicks in the two box columns reach the
 * listener, each with its Ctrl state.
 */
#include "GuiTest.h"

#include "app/StructureListModel.h"
#include "app/StructureTreeCtrl.h"
#include "app/StructureTreeListener.h"
#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "atlas/BrainOntology.h"

#include "support/InstalledDemoAtlas.h"

#include <wx/uiaction.h>

#include <vector>

namespace {

// Rows with every box ticked and enabled; notes the icon clicks.
class RecordingTreeListener : public StructureTreeListener
{
public:
    // One call to StructureIconClicked, kept in order of arrival.
    struct Click
    {
        const BrainStructure* structure;
        StructureIconColumn column;
        bool ctrl;
    };

    // The same answer for every structure, so a click's outcome depends only on where it lands.
    StructureRowChecks GetRowChecks(const BrainStructure&) const override { return {true, true, true}; }
    void StructureIconClicked(StructureTreeCtrl&, const BrainStructure* structure, StructureIconColumn column,
                              bool ctrl) override
    {
        clicks.push_back({structure, column, ctrl});
    }

    std::vector<Click> clicks;
};

// The demo atlas's hierarchy in a list of its own in a plain frame.
class StructureTreeCtrlTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ontology = AtlasSet::FindAtlas(9001)->GetOntology();
        frame = MakeShownFrame(wxSize(400, 500));
    }

    StructureTreeCtrl* MakeTree(bool hierarchical)
    {
        // Parented to the frame, so the frame's destruction in TearDown also removes the tree.
        auto* tree = new StructureTreeCtrl(frame, 1, hierarchical, &listener, StructureIconColumns{282, 14, 13});
        tree->SetSize(frame->GetClientSize());
        return tree;
    }

    const BrainStructure* S(const char* acronym) const { return ontology->FindStructureByAcronym(acronym); }
    static wxDataViewItem ItemOf(const BrainStructure* structure) { return StructureListModel::ItemOf(structure); }

    // A real click at the centre of the row's cell in `column`.
    void ClickCell(StructureTreeCtrl* tree, const BrainStructure* structure, unsigned column, bool ctrl = false)
    {
        // Waits only for what is queued, and the test fails if the row has no rectangle by then.
        tree->EnsureVisible(ItemOf(structure));
        PumpPending();
        const wxRect cell = tree->GetItemRect(ItemOf(structure), tree->GetColumn(column));
        ASSERT_FALSE(cell.IsEmpty());
        wxUIActionSimulator simulator;
        if (ctrl)
            simulator.KeyDown(WXK_CONTROL);
        simulator.MouseMove(tree->ClientToScreen(cell.GetPosition() + cell.GetSize() / 2));
        simulator.MouseClick();
        if (ctrl)
            simulator.KeyUp(WXK_CONTROL);
        PumpPending();
    }

    InstalledDemoAtlas demo;
    BrainOntology* ontology = nullptr;
    wxFrame* frame = nullptr;
    RecordingTreeListener listener;
};

// Display level 3 decides which rows start open; SelectStructure opens the closed ancestors of the
// row it selects.
TEST_F(StructureTreeCtrlTest, HierarchyOpensToItsLevelAndRevealsTheRowItSelects)
{
    StructureTreeCtrl* tree = MakeTree(true);
    tree->ShowStructures({ontology->GetStructureByIndex(1), ontology->GetStructureByIndex(0)}, 3);
    EXPECT_TRUE(tree->IsExpanded(ItemOf(S("BRN"))));
    EXPECT_TRUE(tree->IsExpanded(ItemOf(S("TH"))));
    EXPECT_FALSE(tree->IsExpanded(ItemOf(S("MO"))));

    ASSERT_TRUE(tree->SelectStructure(S("MO1-3")));
    EXPECT_EQ(tree->GetSelectedStructure(), S("MO1-3"));
    EXPECT_TRUE(tree->IsExpanded(ItemOf(S("MO"))));
    // The No Annotation record comes after the whole tree.
    ASSERT_TRUE(tree->SelectStructure(ontology->GetStructureByIndex(0)));
    EXPECT_EQ(tree->GetSelectedStructure(), ontology->GetStructureByIndex(0));
}

// A flat list holds only the given structures, so THsm, which lies under TH, is not found and the
// selection stays on TH.
TEST_F(StructureTreeCtrlTest, AStructureOutsideTheListIsNotFound)
{
    StructureTreeCtrl* tree = MakeTree(false);
    tree->ShowStructures({S("HY"), S("TH")}, 0);
    ASSERT_TRUE(tree->SelectStructure(S("TH")));
    EXPECT_FALSE(tree->SelectStructure(S("THsm")));
    EXPECT_EQ(tree->GetSelectedStructure(), S("TH"));
    // A flat list shows no children, whatever the level.
    EXPECT_FALSE(tree->IsExpanded(ItemOf(S("TH"))));
}

TEST_F(StructureTreeCtrlTest, ClicksInsideTheBoxesReachTheListenerWithCtrl)
{
    StructureTreeCtrl* tree = MakeTree(true);
    tree->ShowStructures({ontology->GetStructureByIndex(1), ontology->GetStructureByIndex(0)}, 3);
    // Rows must be laid out before ClickCell asks for their rectangles.
    PumpPending();

    ClickCell(tree, S("TH"), StructureListModel::kShowStructureColumn);
    ASSERT_TRUE(PumpUntil([&] { return listener.clicks.size() == 1; }));
    EXPECT_EQ(listener.clicks[0].structure, S("TH"));
    EXPECT_EQ(listener.clicks[0].column, StructureIconColumn::kShowStructure);
    EXPECT_FALSE(listener.clicks[0].ctrl);

    ClickCell(tree, S("HY"), StructureListModel::kShowDataColumn, true);
    ASSERT_TRUE(PumpUntil([&] { return listener.clicks.size() == 2; }));
    EXPECT_EQ(listener.clicks[1].structure, S("HY"));
    EXPECT_EQ(listener.clicks[1].column, StructureIconColumn::kShowData);
    EXPECT_TRUE(listener.clicks[1].ctrl);

    // The name and the swatch are no boxes.
    ClickCell(tree, S("IB"), StructureListModel::kNameColumn);
    ClickCell(tree, S("IB"), StructureListModel::kSwatchColumn);
    // A fixed wait for any late report; the result is ignored because done() never holds.
    PumpUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(listener.clicks.size(), 2u);
}

} // namespace
