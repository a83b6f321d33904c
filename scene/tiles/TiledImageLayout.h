#pragma once

// What the section-image panel shows of a Zoomify pyramid: the level, the
// panel's window into it, the tiles that cover the window and the part of
// the overview image it stands for. Level 0 is the smallest level.

// The overview shows the section at this many micrometres per pixel or
// coarser.
constexpr double kOverviewMicronsPerPixel = 60.8;

struct TiledImageRequest
{
    int tileSize = 256;
    int imageWidth = 0;
    int imageHeight = 0;
    int panelWidth = 0;
    int panelHeight = 0;
    // Full-resolution pixels.
    int centreX = 0;
    int centreY = 0;
    // Offset of the tiled image in its section.
    int left = 0;
    int top = 0;
    // Micrometres per pixel of the full-resolution image and of the wanted
    // view; not positive means 1 and 8.
    float micronsPerPixel = 1;
    float targetMicronsPerPixel = 8;
};

struct TiledImageLayout
{
    int levelCount = 0;
    int zoom = 0;
    int overviewZoom = 0;
    // Full-resolution pixels per level pixel, at least 1.
    int factor = 1;
    int overviewFactor = 1;
    int levelWidth = 0;
    int levelHeight = 0;
    int tilesAcross = 0;
    int tilesDown = 0;
    float micronsPerPixel = 0;
    float overviewMicronsPerPixel = 0;
    // The panel's window in level pixels: x0, y0, x1, y1, x1 and y1 excluded.
    int window[4] = {};
    // The window's area in overview pixels: x0, y0, x1, y1.
    int overviewRect[4] = {};
    // Columns and rows of the tiles to fetch, inclusive; empty when the first
    // exceeds the last.
    int firstColumn = 0;
    int firstRow = 0;
    int lastColumn = -1;
    int lastRow = -1;

    int ColumnCount() const { return lastColumn < firstColumn ? 0 : lastColumn - firstColumn + 1; }
    int RowCount() const { return lastRow < firstRow ? 0 : lastRow - firstRow + 1; }
    int TileCount() const { return ColumnCount() * RowCount(); }
};

// Where a tile's visible part lies: its origin inside the tile and its
// rectangle in panel pixels (x0, y0, x1, y1; empty when x1 <= x0 or y1 <= y0).
struct TilePlacement
{
    int sourceOrigin[2] = {};
    int destination[4] = {};
};

// Throws std::runtime_error "The section image has no size." for a tile or
// image size of 0 or less. Targets finer than the image show the full
// resolution; tiny images have one level.
TiledImageLayout ComputeTiledImageLayout(const TiledImageRequest& request);

TilePlacement PlaceTile(const TiledImageLayout& layout, int tileSize, int column, int row);
