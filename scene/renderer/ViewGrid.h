#pragma once

#include <vector>

// How the visible per-space scenes share the window: r rows of c cells of
// equal size, filled row by row from the top left.
struct ViewGrid
{
    int rows = 0;
    int columns = 0;
    int cellWidth = 0;
    int cellHeight = 0;
};

// A view's viewport in window pixels, y upwards.
struct ViewRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const ViewRect&) const = default;
};

struct ViewLayout
{
    ViewGrid grid;
    // One a view, in view order.
    std::vector<ViewRect> cells;
};

// The row count whose cells come closest to square (ties keep fewer rows),
// for `viewCount` views in `width` x `height` pixels. Cells are 0 wide or high
// where the area is too small to give each view a pixel.
ViewGrid ChooseViewGrid(int viewCount, int width, int height);

// The cells of `viewCount` views in a window of `width` x `height` whose top
// `tabHeight` rows hold the tab strip; pixels left by the integer divisions
// stay empty. When a cell would have no pixels (a window shorter than the
// strip) every view gets an empty rectangle at the origin.
ViewLayout LayOutViews(int viewCount, int width, int height, int tabHeight);
