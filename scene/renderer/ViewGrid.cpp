/*
 * Tries every row count from 1 to the view count, derives the column count and cell size of each,
 * and keeps the squarest cells. LayOutViews then turns that grid into viewports below the tab
 * strip.
 */
#include "scene/renderer/ViewGrid.h"

#include <cmath>
#include <limits>

namespace {

// How far a cell is from square; a cell without height is never chosen
// over one with height.
float SquarenessScore(int cellWidth, int cellHeight)
{
    if (cellHeight <= 0)
        return std::numeric_limits<float>::infinity();
    return std::fabs(1.0f - static_cast<float>(cellWidth) / static_cast<float>(cellHeight));
}

}

ViewGrid ChooseViewGrid(int viewCount, int width, int height)
{
    ViewGrid best;
    float bestScore = std::numeric_limits<float>::infinity();
    for (int rows = 1; rows <= viewCount; ++rows) {
        // Ceiling division: 5 views in 2 rows need 3 columns.
        int columns = (viewCount + rows - 1) / rows;
        int cellHeight = height > 0 ? height / rows : 0;
        int cellWidth = width > 0 ? width / columns : 0;
        float score = SquarenessScore(cellWidth, cellHeight);
        // Row count 1 always seeds the best, so an area without height still yields one row; with
        // zero views every field stays 0.
        if (rows == 1 || score < bestScore) {
            best = {rows, columns, cellWidth, cellHeight};
            bestScore = score;
        }
    }
    return best;
}

ViewLayout LayOutViews(int viewCount, int width, int height, int tabHeight)
{
    ViewLayout layout;
    layout.grid = ChooseViewGrid(viewCount, width, height - tabHeight);
    const ViewGrid& grid = layout.grid;
    bool cellsHavePixels = grid.cellWidth > 0 && grid.cellHeight > 0;
    for (int i = 0; i < viewCount; ++i) {
        if (!cellsHavePixels) {
            layout.cells.push_back({});
            continue;
        }
        int row = i / grid.columns;
        // Row 0 is at the top and so gets the highest y: with 2 rows of 300 pixels, view 0 sits at
        // y 300.
        layout.cells.push_back({(i % grid.columns) * grid.cellWidth, (grid.rows - 1 - row) * grid.cellHeight,
                                grid.cellWidth, grid.cellHeight});
    }
    return layout;
}
