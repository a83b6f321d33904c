#pragma once

#include <array>

namespace atlas_window {
constexpr int kSidePanelWidth = 375;
constexpr int kZoomBarHeight = 25;
constexpr int kDataListHeight = 120;
}

// A child's place in the view's client area, y downwards.
struct ChildPlacement
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool shown = false;

    bool operator==(const ChildPlacement&) const = default;
};

// What decides where the children of an atlas window go.
struct AtlasWindowLayoutInput
{
    int width = 0;
    int height = 0;
    bool expandedView = false;
    // 0 alphabetical, 1 hierarchical, 2 bookmarks.
    int sidePanelMode = 1;
    // The user wants the image-opacity bar; it shows only when the bar exists
    // and the atlas has image controls.
    bool imageControlsWanted = false;
    bool imageControlsAvailable = false;
    int imageBarHeight = 0;
    // The height of the side-panel buttons.
    int tabHeight = 0;
    // The height the column header asks for.
    int headerHeight = 0;
};

struct AtlasWindowLayout
{
    ChildPlacement glView;
    ChildPlacement zoomBar;
    ChildPlacement imageBar;
    ChildPlacement header;
    ChildPlacement hierarchicalTree;
    ChildPlacement alphabeticalTree;
    ChildPlacement findField;
    ChildPlacement bookmarksTree;
    // Alphabetical, hierarchical, bookmarks, side by side.
    std::array<ChildPlacement, 3> buttons;
    ChildPlacement dataList;
};

// The OpenGL window with the zoom bar and the image bar under it take the
// left; the side panel of fixed width takes the right unless the view is
// expanded. Sizes never go below zero, however small the window.
AtlasWindowLayout LayOutAtlasWindow(const AtlasWindowLayoutInput& input);

// The sizes that follow from the GUI font: the check-box icons, and the
// name column that, with three icon columns and a vertical scroll bar, fills
// the side panel exactly.
struct StructureColumnWidths
{
    int iconWidth = 0;
    int iconHeight = 0;
    int nameColumnWidth = 0;
    // Each of the swatch, "A" and "D" columns.
    int iconColumnWidth = 0;
};

// From the font's average character width and height (the dialog base units)
// and the width of a vertical scroll bar.
StructureColumnWidths ComputeStructureColumnWidths(int baseUnitX, int baseUnitY, int scrollBarWidth);

// The View/Image Controls menu item: what it shows while the Data View is in
// front, and while a document tab is.
struct MenuItemState
{
    bool enabled = false;
    bool checked = false;

    bool operator==(const MenuItemState&) const = default;
};

MenuItemState ImageControlsItemState(bool atlasHasImageControls, bool dataViewActive, bool imageControlsShown,
                                     bool imageControlsRemembered);
