/*
 * Checks LayOutAtlasWindow, which turns one AtlasWindowLayoutInput into a placement and shown flag
 * for every child of the atlas window. It also checks two smaller rules: the structure list's
 * column widths from dialog base units, and the two-part state of the image-controls menu item.
 * Window builds the baseline 1000 x 600 input that each layout test adjusts. The operator<< lets
 * gtest print a ChildPlacement when a comparison fails.
 */
#include "app/view/AtlasWindowLayout.h"

#include <gtest/gtest.h>

#include <ostream>

static std::ostream& operator<<(std::ostream& out, const ChildPlacement& p)
{
    return out << "(" << p.x << ", " << p.y << ", " << p.width << ", " << p.height << (p.shown ? ", shown)" : ", hidden)");
}

namespace {

// A 1000 x 600 client area, buttons 30 high, header 24, image bar 40.
AtlasWindowLayoutInput Window(int mode, bool expanded = false)
{
    // Image controls start available but not wanted, so the image bar stays hidden unless a test
    // asks for it.
    AtlasWindowLayoutInput in;
    in.width = 1000;
    in.height = 600;
    in.sidePanelMode = mode;
    in.expandedView = expanded;
    in.imageControlsWanted = false;
    in.imageControlsAvailable = true;
    in.imageBarHeight = 40;
    in.tabHeight = 30;
    in.headerHeight = 24;
    return in;
}

TEST(AtlasWindowLayoutTest, EachSidePanelModeShowsItsListAndGivesTheFindFieldRoomOnlyUnderTheAlphabeticalList)
{
    struct Case
    {
        int mode;
        ChildPlacement header, hierarchical, alphabetical, find, bookmarks;
    };
    // Side panel at x 625; lists start on the header's last row (23); the
    // buttons sit at 600 - 30 - 120 = 450.
    const Case cases[] = {
        {0, {625, 0, 375, 24, true}, {625, 23, 375, 427, false}, {625, 23, 375, 397, true},
         {625, 420, 375, 30, true}, {625, 0, 375, 450, false}},
        {1, {625, 0, 375, 24, true}, {625, 23, 375, 427, true}, {625, 23, 375, 427, false},
         {625, 450, 375, 0, false}, {625, 0, 375, 450, false}},
        {2, {625, 0, 375, 24, false}, {625, 23, 375, 427, false}, {625, 23, 375, 427, false},
         {625, 450, 375, 0, false}, {625, 0, 375, 450, true}},
    };
    // In every mode the OpenGL view gets 1000 - 375 = 625 by 600 - 25 = 575. The data list takes
    // the 120 pixels below the 30-high button row, and the three buttons split 375 into 125 each.
    // Hidden lists still get full geometry.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const AtlasWindowLayout layout = LayOutAtlasWindow(Window(c.mode));
        EXPECT_EQ(layout.header, c.header);
        EXPECT_EQ(layout.hierarchicalTree, c.hierarchical);
        EXPECT_EQ(layout.alphabeticalTree, c.alphabetical);
        EXPECT_EQ(layout.findField, c.find);
        EXPECT_EQ(layout.bookmarksTree, c.bookmarks);
        EXPECT_EQ(layout.glView, (ChildPlacement{0, 0, 625, 575, true}));
        EXPECT_EQ(layout.zoomBar, (ChildPlacement{0, 575, 625, 25, true}));
        EXPECT_EQ(layout.dataList, (ChildPlacement{625, 480, 375, 120, true}));
        EXPECT_EQ(layout.buttons[0], (ChildPlacement{625, 450, 125, 30, true}));
        EXPECT_EQ(layout.buttons[2], (ChildPlacement{875, 450, 125, 30, true}));
        // The find field ends where the buttons start, the alphabetical list
        // where the find field starts.
        if (c.mode == 0) {
            EXPECT_EQ(layout.alphabeticalTree.y + layout.alphabeticalTree.height, layout.findField.y);
        }
    }
}

TEST(AtlasWindowLayoutTest, TheExpandedViewGivesTheWholeWidthToTheOpenGLWindowAndHidesTheSidePanel)
{
    // Expanded, the side panel is hidden in every mode and the OpenGL view and zoom bar span the
    // full 1000.
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        const AtlasWindowLayout layout = LayOutAtlasWindow(Window(mode, true));
        EXPECT_EQ(layout.glView, (ChildPlacement{0, 0, 1000, 575, true}));
        EXPECT_EQ(layout.zoomBar, (ChildPlacement{0, 575, 1000, 25, true}));
        for (const ChildPlacement& child : {layout.header, layout.hierarchicalTree, layout.alphabeticalTree,
                                            layout.findField, layout.bookmarksTree, layout.buttons[0],
                                            layout.buttons[1], layout.buttons[2], layout.dataList})
            EXPECT_FALSE(child.shown) << child;
    }
}

TEST(AtlasWindowLayoutTest, TheImageBarShowsOnlyWhenWantedAndTheAtlasHasImageControls)
{
    struct Case
    {
        bool wanted, available, expanded;
        ChildPlacement glView, zoomBar, imageBar;
    };
    // With the bar: 600 - 25 - 40 = 535 is left for the view, the zoom bar sits at 535 and the
    // image bar at 560. Without it, the image bar is hidden with zero height at y 600.
    const Case cases[] = {
        {true, true, false, {0, 0, 625, 535, true}, {0, 535, 625, 25, true}, {0, 560, 625, 40, true}},
        {true, true, true, {0, 0, 1000, 535, true}, {0, 535, 1000, 25, true}, {0, 560, 1000, 40, true}},
        {true, false, false, {0, 0, 625, 575, true}, {0, 575, 625, 25, true}, {0, 600, 625, 0, false}},
        {false, true, false, {0, 0, 625, 575, true}, {0, 575, 625, 25, true}, {0, 600, 625, 0, false}},
    };
    for (const Case& c : cases) {
        AtlasWindowLayoutInput in = Window(1, c.expanded);
        in.imageControlsWanted = c.wanted;
        in.imageControlsAvailable = c.available;
        const AtlasWindowLayout layout = LayOutAtlasWindow(in);
        SCOPED_TRACE(testing::Message() << c.wanted << c.available << c.expanded);
        EXPECT_EQ(layout.glView, c.glView);
        EXPECT_EQ(layout.zoomBar, c.zoomBar);
        EXPECT_EQ(layout.imageBar, c.imageBar);
    }
}

TEST(AtlasWindowLayoutTest, AWindowTooSmallForThePanelGetsNoNegativeSizes)
{
    // 100 x 50 is smaller than the 375-wide panel and the fixed bars, so every size is clamped at
    // zero rather than going negative.
    AtlasWindowLayoutInput in = Window(0);
    in.width = 100;
    in.height = 50;
    in.imageControlsWanted = true;
    const AtlasWindowLayout layout = LayOutAtlasWindow(in);
    EXPECT_EQ(layout.glView, (ChildPlacement{0, 0, 0, 0, true}));
    EXPECT_EQ(layout.alphabeticalTree.height, 0);
    EXPECT_EQ(layout.bookmarksTree.height, 0);
}

TEST(StructureColumnWidthsTest, TheNameColumnThreeIconColumnsAndTheScrollBarFillTheSidePanel)
{
    struct Case
    {
        int baseX, baseY, scrollBar;
        int iconWidth, iconHeight, nameColumn;
    };
    // Icons 7/4 and 7/8 of the base units, rounded down.
    const Case cases[] = {{6, 13, 17, 10, 11, 375 - 3 * 22 - 17}, {7, 16, 15, 12, 14, 375 - 3 * 24 - 15},
                          {8, 17, 0, 14, 14, 375 - 3 * 26}};
    // Traced for base units 6 x 13: the icon is 6 * 7 / 4 = 10 by 13 * 7 / 8 = 11, and the icon
    // column is 10 + 12 = 22. The name column takes the rest, 375 - 66 - 17 = 292, and a zero
    // scroll bar leaves its room to the name column.
    for (const Case& c : cases) {
        const StructureColumnWidths widths = ComputeStructureColumnWidths(c.baseX, c.baseY, c.scrollBar);
        EXPECT_EQ(widths.iconWidth, c.iconWidth);
        EXPECT_EQ(widths.iconHeight, c.iconHeight);
        EXPECT_EQ(widths.nameColumnWidth, c.nameColumn);
        EXPECT_EQ(widths.nameColumnWidth + 3 * widths.iconColumnWidth + c.scrollBar, 375);
    }
}

TEST(ImageControlsItemStateTest, FollowsTheBarInTheDataViewAndTheRememberedStateBehindADocumentTab)
{
    struct Case
    {
        bool hasImageControls, dataView, shown, remembered;
        MenuItemState state;
    };
    // Without image controls both parts are false. In the data view the first part is true and the
    // second follows whether the bar is shown. Behind another tab the first part is false and the
    // second follows the remembered state.
    const Case cases[] = {
        {false, true, true, true, {false, false}},   {true, true, true, false, {true, true}},
        {true, true, false, true, {true, false}},    {true, false, false, true, {false, true}},
        {true, false, true, false, {false, false}},
    };
    for (const Case& c : cases) {
        const MenuItemState state = ImageControlsItemState(c.hasImageControls, c.dataView, c.shown, c.remembered);
        EXPECT_EQ(state, c.state) << c.hasImageControls << c.dataView << c.shown << c.remembered;
    }
}

}
