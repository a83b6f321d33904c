/*
 * Checks the structure-list logic against the ontology of the installed demo atlas 9001. It covers
 * case-insensitive search over names and acronyms, how far the tree starts expanded, and the path
 * index used to address rows. It also covers what clicking the atlas-structure ("A") or
 * data-filter ("D") check box does to a structure mask, plus the list's pixel geometry, header
 * tooltips, menu state and row text. DemoOntologyTest installs the demo atlas per test and hands
 * each test the ontology. Its helpers look structures up by acronym and convert acronym lists to
 * masks and back, so cases read as sets of acronyms.
 */
#include "app/structures/HeaderToolTips.h"
#include "app/structures/StructureIconGeometry.h"
#include "app/structures/StructureListRules.h"
#include "app/structures/StructureToggles.h"
#include "app/structures/StructureTreeIndex.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "atlas/BrainOntology.h"

#include "support/InstalledDemoAtlas.h"
#include "support/StructureAcronyms.h"
#include "support/ProcessState.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// The demo atlas, written by the project's independent maker, installed in
// a working folder of the test's own.
class DemoOntologyTest : public ::testing::Test
{
protected:
    // Process state is cleared before the atlas lookup and again in TearDown, so each test starts
    // alike; ASSERT_NE stops the test before ontology is used if atlas 9001 is absent.
    void SetUp() override
    {
        ResetProcessState();
        Atlas* atlas = AtlasSet::FindAtlas(9001);
        ASSERT_NE(atlas, nullptr);
        ontology = atlas->GetOntology();
    }

    void TearDown() override { ResetProcessState(); }

    // The lookup result is dereferenced unchecked, so every acronym a test passes must exist in
    // the demo ontology.
    const BrainStructure& S(const std::string& acronym) const { return *ontology->FindStructureByAcronym(acronym); }

    // Starts from a new mask of the ontology and merges only each named structure's own selfMask,
    // so a case must list every structure it wants set, children included.
    StructureMask MaskOf(const std::vector<std::string>& acronyms) const
    {
        StructureMask mask = ontology->CreateStructureMask();
        for (const std::string& acronym : acronyms)
            mask.Merge(S(acronym).selfMask, true);
        return mask;
    }

    std::set<std::string> AcronymsIn(const StructureMask& mask) const { return StructureAcronymsIn(*ontology, mask); }

    InstalledDemoAtlas demo;
    BrainOntology* ontology = nullptr;
};

// Keeps the input order, so comparing against a vector also checks the order the filter returns.
std::vector<std::string> NamesOf(const std::vector<const BrainStructure*>& structures)
{
    std::vector<std::string> names;
    for (const BrainStructure* structure : structures)
        names.push_back(structure->name);
    return names;
}

TEST_F(DemoOntologyTest, FindTextKeepsNamesAndAcronymsHoldingItInAnyCase)
{
    // These names are in alphabetical order, so the filter's result order is checked too.
    const std::vector<std::string> thalamic = {"Hypothalamus",
                                               "Hypothalamus, lateral zone",
                                               "Hypothalamus, medial zone",
                                               "Thalamus",
                                               "Thalamus, polymodal part",
                                               "Thalamus, sensory-motor part"};
    for (const char* text : {"thal", "THAL", "tHaL"})
        EXPECT_EQ(NamesOf(FilterStructuresByName(*ontology, text)), thalamic) << text;
    // "thsm" is only in an acronym; "motor" only in names.
    EXPECT_EQ(NamesOf(FilterStructuresByName(*ontology, "ThSm")),
              std::vector<std::string>{"Thalamus, sensory-motor part"});
    EXPECT_EQ(FilterStructuresByName(*ontology, "motor").size(), 4u);
    EXPECT_TRUE(FilterStructuresByName(*ontology, "no such structure").empty());

    // Empty text keeps everything: the result is every structure in the ontology's alphabetical
    // index order.
    const std::vector<const BrainStructure*> all = FilterStructuresByName(*ontology, "");
    ASSERT_EQ(all.size(), static_cast<std::size_t>(ontology->GetStructureCount()));
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i], ontology->GetStructureByAlphabeticalIndex(static_cast<unsigned>(i)));
}

TEST(StructureExpandLevelTest, StoredLevelOrWholeTreeOrHundredOnTheMicroarrayAtlas)
{
    struct Case
    {
        int displayLevel;
        int atlasId;
        int expandLevel;
    };
    // A nonzero stored level is returned unchanged; zero gives 100 on atlas 351 and INT_MAX on the
    // other atlases listed.
    const Case cases[] = {{3, 9001, 3}, {3, 351, 3}, {0, 351, 100}, {0, 9001, INT_MAX}, {0, 350, INT_MAX}};
    for (const Case& c : cases)
        EXPECT_EQ(StructureExpandLevel(c.displayLevel, c.atlasId), c.expandLevel)
            << c.displayLevel << " on " << c.atlasId;
}

TEST_F(DemoOntologyTest, OnlyStructuresWithChildrenBelowTheLevelStartExpanded)
{
    const int level = StructureExpandLevel(AtlasSet::FindAtlas(9001)->GetDefaultOntologyDisplayLevel(), 9001);
    ASSERT_EQ(level, 3);
    std::set<std::string> expanded;
    for (int i = 0; i < ontology->GetStructureCount(); ++i) {
        const BrainStructure& structure = *ontology->GetStructureByIndex(static_cast<unsigned>(i));
        if (StartsExpanded(structure, level))
            expanded.insert(structure.acronym);
    }
    // MO, SS, AUD, VIS and HIP have children at level 3: closed.
    EXPECT_EQ(expanded, (std::set<std::string>{"BRN", "CTX", "ISO", "OLF", "HPF", "CNU", "STR", "PAL", "IB",
                                               "TH", "HY", "MB", "HB", "CB", "CBX", "FT", "VS"}));
    // Without a stored level the microarray atlas opens down to level 99,
    // every other atlas fully: here both mean every parent.
    for (int atlasId : {351, 9001})
        EXPECT_TRUE(StartsExpanded(S("MO"), StructureExpandLevel(0, atlasId)));
    // Even with no level limit, MO1-3 does not start expanded, so a structure needs children to
    // open.
    EXPECT_FALSE(StartsExpanded(S("MO1-3"), INT_MAX));
}

// One click case. filter picks ToggleExpressionFilter over ToggleAtlasStructure, and microarray
// reaches only the latter. before and after are the acronyms set in the mask, and changesModel and
// selectsRow are the flags the result must carry.
struct ToggleCase
{
    const char* what;
    bool filter;
    bool hierarchical;
    bool ctrl;
    bool microarray;
    std::vector<std::string> before;
    const char* clicked;
    std::vector<std::string> after;
    bool changesModel;
    bool selectsRow;
};

// Every row's parent, path and next sibling as a recursive walk of the
// rows finds them; structures outside the rows and paths past them have no
// row.
TEST_F(DemoOntologyTest, TheTreeIndexPlacesEveryRowAsAWalkOfTheRowsDoes)
{
    // The two top-level rows are given in reverse index order, so the index must follow the order
    // it is built with, not structure indices.
    const std::vector<const BrainStructure*> topLevel = {ontology->GetStructureByIndex(1),
                                                         ontology->GetStructureByIndex(0)};
    StructureTreeIndex index;
    index.Build(topLevel);
    int rows = 0;
    // Held in a std::function so the lambda can call itself. path is pushed and popped around each
    // row, so it always holds the current row's position at each depth.
    std::function<void(const BrainStructure*, const std::vector<const BrainStructure*>&, std::vector<int>&)> walk =
        [&](const BrainStructure* parent, const std::vector<const BrainStructure*>& siblings, std::vector<int>& path) {
            for (std::size_t i = 0; i < siblings.size(); ++i) {
                const BrainStructure* row = siblings[i];
                SCOPED_TRACE(row->acronym);
                ++rows;
                path.push_back(static_cast<int>(i));
                EXPECT_TRUE(index.Contains(row));
                EXPECT_EQ(index.ParentOf(row), parent);
                EXPECT_EQ(index.PathOf(row), path);
                EXPECT_EQ(index.RowAt(path.data(), static_cast<int>(path.size())), row);
                EXPECT_EQ(index.NextSibling(row), i + 1 < siblings.size() ? siblings[i + 1] : nullptr);
                // Compared by address: ChildrenOf must hand back the structure's own children
                // vector itself.
                EXPECT_EQ(&index.ChildrenOf(row), &row->children);
                walk(row, row->children, path);
                path.pop_back();
            }
        };
    std::vector<int> path;
    walk(nullptr, topLevel, path);
    // Counting every row shows the two top-level structures and their descendants cover the whole
    // ontology.
    EXPECT_EQ(rows, ontology->GetStructureCount());
    EXPECT_EQ(index.ChildrenOf(nullptr), topLevel);

    // {2} is past the two top-level rows, {-1} is negative, and {0, 99} is past the first row's
    // children. {1, 0} asks for a child of the second top-level row, which the test expects to
    // have none.
    const std::vector<int> pastTheRows[] = {{2}, {-1}, {0, 99}, {1, 0}};
    for (const std::vector<int>& past : pastTheRows)
        EXPECT_EQ(index.RowAt(past.data(), static_cast<int>(past.size())), nullptr);

    // Rebuilding replaces the earlier rows: with TH the only top-level row, structures outside its
    // subtree and nullptr get no parent, sibling or path, while THsm sits at {0, 0}.
    index.Build({&S("TH")});
    for (const BrainStructure* outside : {&S("MO"), &S("BRN"), static_cast<const BrainStructure*>(nullptr)}) {
        EXPECT_FALSE(index.Contains(outside));
        EXPECT_EQ(index.ParentOf(outside), nullptr);
        EXPECT_EQ(index.NextSibling(outside), nullptr);
        EXPECT_TRUE(index.PathOf(outside).empty());
    }
    EXPECT_EQ(index.PathOf(&S("THsm")), (std::vector<int>{0, 0}));
    EXPECT_EQ(index.ParentOf(&S("THsm")), &S("TH"));
}

TEST_F(DemoOntologyTest, TogglesFollowTheListTheKeyAndTheAtlas)
{
    // Traced: in "A 351 subtree on" the mask holds THsm, and clicking TH with the microarray flag
    // sets TH and both its children. "D ctrl root" is the only case that leaves the model
    // unchanged.
    const ToggleCase cases[] = {
        // "A": alone in the alphabetical list and in the hierarchy of most
        // atlases; shown rows are selected.
        {"A alphabetical on", false, false, false, false, {"HY"}, "TH", {"HY", "TH"}, true, true},
        {"A alphabetical off", false, false, false, false, {"HY", "TH"}, "TH", {"HY"}, true, false},
        {"A alphabetical ctrl", false, false, true, true, {}, "TH", {"TH"}, true, true},
        {"A hierarchy alone", false, true, false, false, {}, "TH", {"TH"}, true, true},
        // Ctrl in the hierarchy: every sibling takes the clicked one's new
        // state.
        {"A ctrl siblings on", false, true, true, false, {"HY"}, "TH", {"TH", "HY"}, true, false},
        {"A ctrl siblings off", false, true, true, false, {"TH", "CC"}, "TH", {"CC"}, true, false},
        {"A ctrl root", false, true, true, false, {"TH"}, "BRN", {"TH"}, true, true},
        // The microarray atlas switches the subtree.
        {"A 351 subtree on", false, true, false, true, {"THsm"}, "TH", {"TH", "THsm", "THpm"}, true, false},
        {"A 351 subtree off", false, true, false, true, {"TH", "THsm", "HY"}, "TH", {"HY"}, true, false},
        // "D": the row is always selected.
        {"D alphabetical on", true, false, false, false, {}, "TH", {"TH"}, true, true},
        {"D alphabetical off", true, false, true, false, {"TH", "THsm"}, "TH", {"THsm"}, true, true},
        {"D subtree on", true, true, false, false, {}, "TH", {"TH", "THsm", "THpm"}, true, true},
        {"D subtree off", true, true, false, false, {"TH", "THpm", "HY"}, "TH", {"HY"}, true, true},
        {"D ctrl siblings on", true, true, true, false, {}, "THsm", {"THsm", "THpm"}, true, true},
        {"D ctrl siblings off", true, true, true, false, {"THsm", "THpm", "TH"}, "THpm", {"TH"}, true, true},
        {"D ctrl root", true, true, true, false, {"TH"}, "BRN", {"TH"}, false, true},
    };
    // Each case starts from a mask holding only the listed structures and compares the toggle's
    // resulting set as an unordered acronym set.
    for (const ToggleCase& c : cases) {
        const StructureMask before = MaskOf(c.before);
        const StructureToggle toggle =
            c.filter ? ToggleExpressionFilter(before, S(c.clicked), c.hierarchical, c.ctrl)
                     : ToggleAtlasStructure(before, S(c.clicked), c.hierarchical, c.ctrl, c.microarray);
        EXPECT_EQ(AcronymsIn(toggle.set), std::set<std::string>(c.after.begin(), c.after.end())) << c.what;
        EXPECT_EQ(toggle.changesModel, c.changesModel) << c.what;
        EXPECT_EQ(toggle.selectsRow, c.selectsRow) << c.what;
    }
}

TEST(StructureClickTest, DecidesFromTheColumnTheSceneAndTheRow)
{
    // Only the row's address is passed, so a default-constructed structure serves; nullptr stands
    // for a click with no structure.
    const BrainStructure structure;
    struct Case
    {
        StructureIconColumn column;
        bool dataViewActive;
        const BrainStructure* row;
        bool displayFlag;
        bool selects, togglesAtlas, togglesFilter;
    };
    const auto A = StructureIconColumn::kShowStructure;
    const auto D = StructureIconColumn::kShowData;
    // "D" toggles the filter whenever there is a row, even with another tab in front or the
    // display flag false; the swatch column does nothing in any of these cases.
    const Case cases[] = {
        {A, true, &structure, true, true, true, false},
        // Another tab in front: "A" does nothing at all.
        {A, false, &structure, true, false, false, false},
        // The microarray atlas: selected, never switched.
        {A, true, &structure, false, true, false, false},
        {A, true, nullptr, true, true, false, false},
        {D, true, &structure, true, false, false, true},
        {D, false, &structure, false, false, false, true},
        // No structure, nothing to filter.
        {D, true, nullptr, true, false, false, false},
        {StructureIconColumn::kSwatch, true, &structure, true, false, false, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const StructureClick click = DecideStructureClick(c.column, c.dataViewActive, c.row, c.displayFlag);
        EXPECT_EQ(click.selectsRow, c.selects) << i;
        EXPECT_EQ(click.togglesAtlasStructure, c.togglesAtlas) << i;
        EXPECT_EQ(click.togglesExpressionFilter, c.togglesFilter) << i;
    }
    // Atlas 351 gets the false display flag, under which "A" only selects; atlas 9001 gets true.
    EXPECT_FALSE(StructureDisplayFlag(351));
    EXPECT_TRUE(StructureDisplayFlag(9001));
}

TEST(StructureIconGeometryTest, PlacesTheIconsRightOfTheNameColumn)
{
    // N = 3 x (125 - 26) - 15 = 282 for icons 14 x 13 and a 15-pixel bar.
    const StructureIconColumns columns{282, 14, 13};
    struct Case
    {
        wxRect row;
        wxRect showStructure, showData, right, swatch;
    };
    // The "A" and "D" icons sit 6 pixels into their 26-pixel columns at 308 and 334, shifted by
    // the row's x. The right icon ends 6 pixels inside the row's right edge (0 + 375 - 6 - 14 =
    // 355). The swatch starts 6 pixels into the name column and 2 below the row top, and is 4
    // shorter than the row (18 - 4 = 14).
    const Case cases[] = {
        // Row height 18: top = 9 - 6 = 3.
        {{0, 0, 375, 18}, {314, 3, 14, 13}, {340, 3, 14, 13}, {355, 3, 14, 13}, {288, 2, 14, 14}},
        // Odd height, shifted row: top = 40 + 8 - 6.
        {{10, 40, 300, 17}, {324, 42, 14, 13}, {350, 42, 14, 13}, {290, 42, 14, 13}, {298, 42, 14, 13}},
        // A row lower than the icon: the halvings truncate toward zero.
        {{0, 0, 100, 5}, {314, -4, 14, 13}, {340, -4, 14, 13}, {80, -4, 14, 13}, {288, 2, 14, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetShowStructureIconRect(c.row, columns), c.showStructure);
        EXPECT_EQ(GetShowDataIconRect(c.row, columns), c.showData);
        EXPECT_EQ(GetRightIconRect(c.row, columns), c.right);
        EXPECT_EQ(GetSwatchRect(c.row, columns), c.swatch);
    }
    // 308 = 282 + 26: the check-box columns start one icon column after the name column.
    EXPECT_EQ(GetCheckBoxColumnsLeft(columns), 308);
    EXPECT_EQ(GetIconColumnWidth(columns), 26);
    // A padded cell of the "D" column stands for the row it is centred in.
    const wxRect dCell(282 + 2 * 26 + 2, 30, 22, 14);
    // The cell starts at 336, 2 pixels into column 2. The row rect keeps the cell's vertical
    // centre (30 + 7 = 37), so the "D" icon lands at 37 - 6 = 31 and the row starts at x 0.
    EXPECT_EQ(GetShowDataIconRect(GetRowRectOfIconCell(dCell, 2, columns), columns), wxRect(340, 31, 14, 13));
    EXPECT_EQ(GetRowRectOfIconCell(dCell, 2, columns).x, 0);
}

TEST(HeaderToolTipTest, NamesTheCheckBoxColumnsLeftOfTheScrollBarRoom)
{
    struct Case
    {
        int x;
        std::string tip;
    };
    // 375 wide, columns of 26, a 15-pixel bar: "A" 308..333, "D" 334..359.
    const Case cases[] = {{0, ""},
                          {307, ""},
                          {308, "Show atlas structure"},
                          {333, "Show atlas structure"},
                          {334, "Show data "},
                          {359, "Show data "},
                          {360, ""}};
    // The tip depends on x alone. From 360 on, x falls in the scroll-bar room and gets none, and
    // the "D" tip must keep its trailing space.
    for (const Case& c : cases)
        EXPECT_EQ(HeaderToolTipAt(c.x, 375, 26, 15), c.tip) << c.x;
}

// The stand-in service's mouse atlas searches projections in project 0378;
// the demo brain has no projection project.
TEST(StructureMenuStateTest, ProjectionSearchesNeedTheProjectionProject)
{
    struct Case
    {
        int atlasId;
        bool findGenes;
        bool findProjections;
    };
    // Each atlas is installed afresh after ResetProcessState, and the state is reset once more
    // after the loop so nothing installed here reaches later tests.
    for (const Case& c : {Case{9001, true, false}, Case{378, true, true}}) {
        ResetProcessState();
        InstalledDemoAtlas demo({"--demo-atlas", std::to_string(c.atlasId), "--service-base", "http://127.0.0.1:9"});
        const Atlas* atlas = AtlasSet::FindAtlas(c.atlasId);
        ASSERT_NE(atlas, nullptr) << c.atlasId;
        const StructureMenuState state = GetStructureMenuState(*atlas);
        EXPECT_EQ(state.findGenes, c.findGenes) << c.atlasId;
        EXPECT_EQ(state.findProjections, c.findProjections) << c.atlasId;
    }
    ResetProcessState();
}

TEST(StructureRowTextTest, NameThenAcronymInParentheses)
{
    EXPECT_EQ(StructureRowText("Thalamus", "TH"), "Thalamus (TH)");
    // Non-ASCII bytes in the name pass through unchanged.
    EXPECT_EQ(StructureRowText("Zona incerta \xc3\xa9", "ZI"), "Zona incerta \xc3\xa9 (ZI)");
}

} // namespace
