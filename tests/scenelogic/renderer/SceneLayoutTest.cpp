#include "scene/renderer/FrameRateMeter.h"
#include "scene/renderer/ViewGrid.h"
#include "scene/space/CornerCompassSize.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct LayoutCase
{
    const char* name;
    int views;
    int width;
    int height;
    int tabHeight;
    int rows;
    std::vector<ViewRect> cells;
};

}

TEST(ViewLayout, ChoosesTheRowCountWithTheSquarestCells)
{
    const std::vector<LayoutCase> cases = {
        {"one view fills the window", 1, 200, 150, 0, 1, {{0, 0, 200, 150}}},
        {"one view below the tab strip", 1, 200, 150, 22, 1, {{0, 0, 200, 128}}},
        {"three views in one row", 3, 1000, 500, 0, 1, {{0, 0, 333, 500}, {333, 0, 333, 500}, {666, 0, 333, 500}}},
        // Both row counts score 0.6: the first one found stays.
        {"a tie keeps fewer rows", 2, 400, 500, 0, 1, {{0, 0, 200, 500}, {200, 0, 200, 500}}},
        {"a tall window stacks rows from the top", 2, 300, 622, 22, 2, {{0, 300, 300, 300}, {0, 0, 300, 300}}},
        {"four views in two rows", 4, 400, 422, 22, 2,
         {{0, 200, 200, 200}, {200, 200, 200, 200}, {0, 0, 200, 200}, {200, 0, 200, 200}}},
        {"three views leave the last cell of two rows empty", 3, 400, 400, 0, 2,
         {{0, 200, 200, 200}, {200, 200, 200, 200}, {0, 0, 200, 200}}},
        {"a window shorter than the tab strip gives empty views", 2, 300, 20, 22, 1, {{}, {}}},
        {"a window as high as the tab strip gives empty views", 1, 300, 22, 22, 1, {{}}},
        {"a window too small for the columns gives empty views", 3, 2, 1, 0, 1, {{}, {}, {}}},
        {"no views", 0, 300, 200, 0, 0, {}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        ViewLayout layout = LayOutViews(c.views, c.width, c.height, c.tabHeight);
        EXPECT_EQ(layout.grid.rows, c.rows);
        EXPECT_EQ(layout.cells, c.cells);
    }
}

TEST(ViewLayout, CompassFollowsAThirdOfTheCellWidthBetween90And180)
{
    const struct
    {
        int cellWidth;
        float size;
    } cases[] = {{300, 99.0f}, {0, 90.0f}, {272, 90.0f}, {280, 92.4f}, {545, 179.85f}, {546, 180.0f}, {2000, 180.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cellWidth);
        EXPECT_NEAR(CornerCompassSize(c.cellWidth), c.size, 1e-3);
    }
}

TEST(FrameRateMeter, SamplesEachFrameWithTimeAndShowsTheMeanOfTenEveryTenthSample)
{
    FrameRateMeter meter;
    double mean = -1.0;
    // The first sample counts from time 0: one frame in 2 s.
    EXPECT_TRUE(meter.Frame(2.0, &mean));
    EXPECT_DOUBLE_EQ(mean, 0.5 / 10);
    // Frames without time passing add up toward the second sample.
    mean = -1.0;
    EXPECT_FALSE(meter.Frame(2.0, &mean));
    EXPECT_FALSE(meter.Frame(1.5, &mean));
    EXPECT_FALSE(meter.Frame(2.5, &mean));
    EXPECT_EQ(mean, -1.0);
    // Samples 3 to 10: one frame per 0.1 s, 10 per second.
    for (int i = 1; i <= 8; ++i)
        EXPECT_FALSE(meter.Frame(2.5 + 0.1 * i, &mean));
    // The eleventh sample replaces the first and refreshes the read-out:
    // sample 2 (3 frames in 0.5 s), 8 x 10 and the new 10, over ten.
    EXPECT_TRUE(meter.Frame(3.4, &mean));
    EXPECT_NEAR(mean, (6.0 + 80.0 + 10.0) / 10, 1e-9);
}
