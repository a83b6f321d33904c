/*
 * Checks how a tiled-image layout is derived from an image size, tile size, 256 x 256 panel,
 * centre and two resolutions, then how each visible tile is placed in the panel, how its pixels
 * are copied, and how a section viewer link is formed. ComputeTiledImageLayout's result feeds
 * PlaceTile, so most tests build a layout first and then read its fields or its tile placements.
 * Expected numbers are worked out by hand from the request, so they show the arithmetic each
 * function must keep.
 */
#include "core/ImageBuffer.h"
#include "scene/tiles/SectionViewerUrl.h"
#include "scene/tiles/TilePixels.h"
#include "scene/tiles/TiledImageLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

// Centres the panel on the image middle by integer division, so 1000 x 800 gives (500, 400); b and
// c in the cases below are micronsPerPixel and target.
TiledImageRequest Request(int width, int height, float micronsPerPixel = 1, float target = 8, int tileSize = 256)
{
    TiledImageRequest request;
    request.tileSize = tileSize;
    request.imageWidth = width;
    request.imageHeight = height;
    request.panelWidth = 256;
    request.panelHeight = 256;
    request.centreX = width / 2;
    request.centreY = height / 2;
    request.micronsPerPixel = micronsPerPixel;
    request.targetMicronsPerPixel = target;
    return request;
}

TEST(TiledImageLayout, LevelsAndTheShownLevelFollowThePyramid)
{
    // levels and zoom give the pyramid depth and the level shown, factor its downscale from full
    // size, across and down the tile grid of that level, for example ceil(250 / 256) = 1 column.
    struct Case { int width, height, tileSize; float b, c; int levels, zoom, factor, across, down; };
    const Case cases[] = {
        // 1000 / 2 = 500 exceeds a tile: one level more than log2 gives.
        {1000, 800, 256, 1, 8, 3, 0, 4, 1, 1},
        {512, 512, 256, 1, 8, 2, 0, 2, 1, 1},
        // A target finer than the image shows the full resolution.
        {1000, 800, 256, 1, 2, 3, 2, 1, 4, 4},
        {1000, 800, 256, 4, 2, 3, 2, 1, 4, 4},
        // Tiles of 100 pixels: five levels, as a Zoomify pyramid has them.
        {1000, 800, 100, 1, 8, 5, 2, 4, 3, 2},
        // An image smaller than half a tile has one level.
        {100, 50, 256, 1, 8, 1, 0, 1, 1, 1},
        // Not positive resolutions mean 1 and 8 micrometres per pixel.
        {1000, 800, 256, 0, -3, 3, 0, 4, 1, 1},
    };
    for (const Case& c : cases) {
        const TiledImageLayout layout = ComputeTiledImageLayout(Request(c.width, c.height, c.b, c.c, c.tileSize));
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " T" << c.tileSize << " b" << c.b << " c" << c.c);
        EXPECT_EQ(layout.levelCount, c.levels);
        EXPECT_EQ(layout.zoom, c.zoom);
        EXPECT_EQ(layout.factor, c.factor);
        EXPECT_EQ(layout.tilesAcross, c.across);
        EXPECT_EQ(layout.tilesDown, c.down);
        EXPECT_GE(layout.overviewFactor, 1);
        // The shown resolution is the factor times the image's own, with 1 standing in where b is
        // not positive, so the last case expects 4 x 1 = 4.
        EXPECT_FLOAT_EQ(layout.micronsPerPixel, static_cast<float>(c.factor) * (c.b > 0 ? c.b : 1));
    }
}

// At factor 1 the level is the full 600 pixels, and ceil(600 / 256) = 3 columns, so the grid width
// must not depend on the height.
TEST(TiledImageLayout, ALevelSixHundredWideHasThreeColumnsWhateverItsHeight)
{
    for (int height : {1, 256, 600, 5000}) {
        const TiledImageLayout layout = ComputeTiledImageLayout(Request(600, height, 1, 1));
        EXPECT_EQ(layout.factor, 1);
        EXPECT_EQ(layout.tilesAcross, 3) << height;
    }
}

TEST(TiledImageLayout, OverviewLevelAndRectangle)
{
    TiledImageRequest request = Request(1000, 800);
    request.left = 40;
    request.top = 20;
    const TiledImageLayout layout = ComputeTiledImageLayout(request);
    // ceil(log2(60.8)) = 6 levels down from a 3-level pyramid: level 0.
    EXPECT_EQ(layout.overviewZoom, 0);
    // Rectangle width and height are both 256, the panel size, so only the left and top carry the
    // offset: (500 - 512) / 4 = -3, less 40 / 4 = 10, gives -13.
    EXPECT_EQ(layout.overviewFactor, 4);
    EXPECT_FLOAT_EQ(layout.overviewMicronsPerPixel, 4);
    // (500 - 128 * 4) / 4 - 40 / 4 and (400 - 512) / 4 - 20 / 4.
    EXPECT_EQ((std::array<int, 4>{layout.overviewRect[0], layout.overviewRect[1], layout.overviewRect[2],
                                  layout.overviewRect[3]}),
              (std::array<int, 4>{-13, -33, 243, 223}));
}

TEST(TiledImageLayout, AWindowLeftOfTheImagePlacesTheFirstColumnWhereTheImageStarts)
{
    // Level 0 of 1000 x 800 is 250 x 200; the window around its centre
    // starts at (-3, -28).
    const TiledImageLayout layout = ComputeTiledImageLayout(Request(1000, 800));
    // The window is panel-sized around the level centre: 125 - 128 = -3 and 100 - 128 = -28.
    EXPECT_EQ(layout.window[0], -3);
    EXPECT_EQ(layout.window[1], -28);
    ASSERT_EQ(layout.TileCount(), 1);
    // The one tile covers level pixels 0 to 249 across and 0 to 199 down, so it lands 3 and 28
    // pixels in and ends at 250 + 3 = 253 and 200 + 28 = 228; the source starts at its own corner.
    const TilePlacement placement = PlaceTile(layout, 256, 0, 0);
    EXPECT_EQ((std::array<int, 2>{placement.sourceOrigin[0], placement.sourceOrigin[1]}), (std::array<int, 2>{0, 0}));
    EXPECT_EQ((std::array<int, 4>{placement.destination[0], placement.destination[1], placement.destination[2],
                                  placement.destination[3]}),
              (std::array<int, 4>{3, 28, 253, 228}));
}

TEST(TiledImageLayout, TilesInsideTheImageShowTheirPartOfTheWindow)
{
    // Full resolution around (500, 400): window (372, 272) to (628, 528).
    const TiledImageLayout layout = ComputeTiledImageLayout(Request(1000, 800, 1, 1));
    // Window pixels 372 to 627 fall in 256-pixel tiles 1 and 2 both ways.
    EXPECT_EQ((std::array<int, 4>{layout.firstColumn, layout.firstRow, layout.lastColumn, layout.lastRow}),
              (std::array<int, 4>{1, 1, 2, 2}));
    struct Case { int column, row; std::array<int, 6> expected; };
    // Column 1 spans 256 to 511: its source starts 372 - 256 = 116 in and fills the panel up to
    // 512 - 372 = 140; column 2 starts at its own left edge and fills 140 to 256; rows do the same
    // from 272, giving 16 and 240.
    for (const Case& c : {Case{1, 1, {116, 16, 0, 0, 140, 240}}, Case{2, 1, {0, 16, 140, 0, 256, 240}},
                          Case{1, 2, {116, 0, 0, 240, 140, 256}}, Case{2, 2, {0, 0, 140, 240, 256, 256}}}) {
        const TilePlacement p = PlaceTile(layout, 256, c.column, c.row);
        EXPECT_EQ((std::array<int, 6>{p.sourceOrigin[0], p.sourceOrigin[1], p.destination[0], p.destination[1],
                                      p.destination[2], p.destination[3]}),
                  c.expected)
            << c.column << "," << c.row;
    }
}

TEST(TiledImageLayout, AWindowBesideTheImageFetchesNothing)
{
    TiledImageRequest request = Request(1000, 800, 1, 1);
    request.centreX = 3000;
    EXPECT_EQ(ComputeTiledImageLayout(request).TileCount(), 0);
    request.centreX = -3000;
    EXPECT_EQ(ComputeTiledImageLayout(request).TileCount(), 0);
    // Centres at the ends of the int range stay in range through the sums.
    for (int far : {INT_MAX, INT_MIN}) {
        request.centreX = request.centreY = far;
        EXPECT_EQ(ComputeTiledImageLayout(request).TileCount(), 0) << far;
    }
}

TEST(TiledImageLayout, EmptySizesAreRefused)
{
    // Zero or negative width, height or tile size must each throw the same message rather than
    // return a layout.
    for (auto [width, height, tileSize] : {std::array<int, 3>{0, 800, 256}, {1000, 0, 256}, {1000, 800, 0},
                                           {-5, 800, 256}, {1000, 800, -256}}) {
        try {
            ComputeTiledImageLayout(Request(width, height, 1, 8, tileSize));
            ADD_FAILURE() << width << "x" << height << " T" << tileSize;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "The section image has no size.");
        }
    }
}

TEST(TiledImageLayout, HugeImagesKeepTheirFactorsInRange)
{
    // A target 8e9 times coarser than the pixels, over a pyramid of one-pixel tiles, would ask for
    // a factor of 2^31 or more, which int cannot hold; the expected factor stops at 2^30 and the
    // other values stay positive.
    const TiledImageLayout layout = ComputeTiledImageLayout(Request(2000000000, 2000000000, 1e-9f, 8, 1));
    EXPECT_EQ(layout.factor, 1 << 30);
    EXPECT_GE(layout.overviewFactor, 1);
    EXPECT_GE(layout.levelWidth, 1);
}

// A w x h image whose pixel (x, y) holds bytes (x, y, 7, 255).
ImageBuffer Numbered(int width, int height)
{
    ImageBuffer image;
    image.Resize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Four bytes per pixel in rows of width pixels; the casts wrap coordinates past 255.
            unsigned char* pixel = &image.pixels[(y * width + x) * 4];
            pixel[0] = static_cast<unsigned char>(x);
            pixel[1] = static_cast<unsigned char>(y);
            pixel[2] = 7;
            pixel[3] = 255;
        }
    return image;
}

TEST(CopyTilePixels, CopiesOnlyWhatLiesInsideBothImages)
{
    struct Case { const char* what; int sourceWidth, sourceHeight; std::array<int, 2> origin; std::array<int, 4> rect; };
    const Case cases[] = {
        {"inside", 8, 8, {2, 1}, {1, 1, 4, 3}},
        {"tile smaller than its placement", 3, 2, {0, 0}, {0, 0, 6, 6}},
        {"rectangle past the target", 8, 8, {0, 0}, {4, 4, 12, 12}},
        {"negative origin and rectangle", 8, 8, {-2, 1}, {-1, -1, 3, 3}},
        {"empty rectangle", 8, 8, {0, 0}, {3, 3, 3, 5}},
    };
    constexpr int size = 6;
    for (const Case& c : cases) {
        const ImageBuffer source = Numbered(c.sourceWidth, c.sourceHeight);
        // The target starts all 255, so any pixel the copy did not touch still reads 255 in every
        // byte, while a copied one has 7 in its third byte.
        std::vector<std::uint8_t> target(size * size * 4, 255);
        CopyTilePixels(source, c.origin.data(), target.data(), size, size, c.rect.data());
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Target pixel (x, y) inside the rectangle takes source pixel origin + (x - left,
                // y - top), for example origin (2, 1) and rectangle left 1 map target (1, 1) to
                // source (2, 1).
                const int sx = c.origin[0] + x - c.rect[0];
                const int sy = c.origin[1] + y - c.rect[1];
                // Rectangles are left, top, right, bottom with right and bottom excluded, so {3,
                // 3, 3, 5} has no width and copies nothing.
                const bool copied = x >= c.rect[0] && x < c.rect[2] && y >= c.rect[1] && y < c.rect[3] && sx >= 0 &&
                                    sy >= 0 && sx < c.sourceWidth && sy < c.sourceHeight;
                const std::uint8_t* pixel = &target[(y * size + x) * 4];
                const std::array<int, 4> expected =
                    copied ? std::array<int, 4>{sx, sy, 7, 255} : std::array<int, 4>{255, 255, 255, 255};
                ASSERT_EQ((std::array<int, 4>{pixel[0], pixel[1], pixel[2], pixel[3]}), expected)
                    << c.what << " at " << x << "," << y;
            }
    }
}

TEST(SectionViewerUrl, PicksTheViewerAndItsZoom)
{
    struct Case { const char* atlasViewer; const char* viewer; const char* url; };
    // With an atlas viewer template the link carries both values and resolution=4; otherwise the
    // viewer template is used, with z=50 when it names only %1% and z=7 when it also names %2%.
    const Case cases[] = {
        {"http://h/atlasViewer?image=%1%&series=%2%", "http://h/viewer?image=%1%",
         "http://h/atlasViewer?image=1234567&series=12&x=300&y=40&resolution=4"},
        {"", "http://h/viewer?image=%1%", "http://h/viewer?image=1234567&x=300&y=40&z=50"},
        {"", "http://h/viewer?image=%1%&series=%2%", "http://h/viewer?image=1234567&series=12&x=300&y=40&z=7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SectionViewerUrl(c.atlasViewer, c.viewer, 1234567, 12, 300, 40), c.url);
    // A template naming a third placeholder is expected to throw, as only two values fill
    // placeholders.
    EXPECT_ANY_THROW(SectionViewerUrl("", "http://h/viewer?a=%1%&b=%2%&c=%3%", 1, 2, 3, 4));
}

}
