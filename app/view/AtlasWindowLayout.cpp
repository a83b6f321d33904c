/*
 * Computes where each child of the atlas window goes from its size and state, without touching any
 * widget. The left part stacks the GL view, the zoom bar and the optional image bar from top to
 * bottom. The side panel to the right holds the header, one of three lists, the find field, three
 * buttons and the data list. Also derives the structure list's column widths and the
 * image-controls menu item's state.
 */
#include "app/view/AtlasWindowLayout.h"

#include <algorithm>

using namespace atlas_window;

namespace {

ChildPlacement Place(int x, int y, int width, int height, bool shown)
{
    // Widths and heights are clamped at zero, so a window smaller than the fixed bars never gets
    // negative sizes.
    return {x, y, std::max(width, 0), std::max(height, 0), shown};
}

}

AtlasWindowLayout LayOutAtlasWindow(const AtlasWindowLayoutInput& in)
{
    const int w = in.width;
    const int h = in.height;
    // In the expanded view the panel takes no width, so the left part spans the window, and every
    // side-panel child is placed but hidden.
    const int panel = in.expandedView ? 0 : kSidePanelWidth;
    const bool imageBarShown = in.imageControlsWanted && in.imageControlsAvailable;
    const int b = imageBarShown ? in.imageBarHeight : 0;
    const int t = in.tabHeight;
    const bool alphabetical = in.sidePanelMode == 0;
    const bool hierarchical = in.sidePanelMode == 1;
    const bool bookmarks = in.sidePanelMode == 2;
    // The find field takes room only under the alphabetical list.
    const int f = alphabetical ? t : 0;
    const bool side = !in.expandedView;

    AtlasWindowLayout out;
    // With h = 600, an image bar of 40 and a zoom bar of 30, the GL view is 530 high, the zoom bar
    // sits at 530 and the image bar at 560.
    out.glView = Place(0, 0, w - panel, h - b - kZoomBarHeight, true);
    out.zoomBar = Place(0, h - b - kZoomBarHeight, w - panel, kZoomBarHeight, true);
    out.imageBar = Place(0, h - b, w - panel, b, imageBarShown);

    const int x = w - kSidePanelWidth;
    // The lists overlap the header's bottom line, so that only one line
    // separates them.
    const int y0 = in.headerHeight - 1;
    out.header = Place(x, 0, kSidePanelWidth, in.headerHeight, side && !bookmarks);
    out.hierarchicalTree = Place(x, y0, kSidePanelWidth, h - y0 - t - kDataListHeight, side && hierarchical);
    out.alphabeticalTree = Place(x, y0, kSidePanelWidth, h - y0 - f - t - kDataListHeight, side && alphabetical);
    out.findField = Place(x, h - f - t - kDataListHeight, kSidePanelWidth, f, side && alphabetical);
    // The bookmarks list starts at the top, because its mode shows no header.
    out.bookmarksTree = Place(x, 0, kSidePanelWidth, h - t - kDataListHeight, side && bookmarks);
    const int buttonWidth = kSidePanelWidth / 3;
    for (int i = 0; i < 3; ++i) {
        // The last button takes what division leaves over: a panel 200 wide gives buttons of 66,
        // 66 and 68.
        const int width = i == 2 ? kSidePanelWidth - 2 * buttonWidth : buttonWidth;
        out.buttons[i] = Place(x + i * buttonWidth, h - t - kDataListHeight, width, t, side);
    }
    out.dataList = Place(x, h - kDataListHeight, kSidePanelWidth, kDataListHeight, side);
    return out;
}

StructureColumnWidths ComputeStructureColumnWidths(int baseUnitX, int baseUnitY, int scrollBarWidth)
{
    StructureColumnWidths widths;
    widths.iconWidth = 7 * baseUnitX / 4;
    widths.iconHeight = 7 * baseUnitY / 8;
    widths.iconColumnWidth = widths.iconWidth + 12;
    // The name column gets the panel, rounded down to a multiple of three, less three icon columns
    // and the scroll bar. For example, a panel of 300, an icon column of 30 and a scroll bar of 15
    // give 3 * (100 - 30) - 15 = 195.
    widths.nameColumnWidth = 3 * (kSidePanelWidth / 3 - widths.iconColumnWidth) - scrollBarWidth;
    return widths;
}

MenuItemState ImageControlsItemState(bool atlasHasImageControls, bool dataViewActive, bool imageControlsShown,
                                     bool imageControlsRemembered)
{
    // The first value is true only in the data view of an atlas that has image controls. The
    // second is the shown state there and the remembered choice elsewhere.
    if (!atlasHasImageControls)
        return {false, false};
    if (dataViewActive)
        return {true, imageControlsShown};
    return {false, imageControlsRemembered};
}
