/*
 * Checks the geometry of the threshold bar and of the density-intensity plot: placement, the
 * mapping between pixels and values, which part lies under the pointer, how drags are clamped, and
 * how labels are formatted. For the plot it also checks where expressor dots land, how a shared
 * pixel is settled by a random draw, and the colour-map strip painted beside the dots. Ranges of
 * zero width must never divide and must leave thresholds as they were.
 */
#include "atlas/BrainStructure.h"
#include "atlas/Colormap.h"
#include "data/Expressor.h"
#include "data/ExpressorGroup.h"
#include "scene/controls/DensityPlot.h"
#include "scene/controls/ThresholdBar.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

ThresholdBar Bar(float minimum, float maximum)
{
    // Every bar here uses the same placement; the expectations below imply a bar 255 pixels wide,
    // so on a 0 to 255 range one pixel is one unit.
    ThresholdBar bar = ThresholdBar::Place(400, 10, 0, 0);
    bar.minimum = minimum;
    bar.maximum = maximum;
    return bar;
}

TEST(ThresholdBar, SitsInTheLowerRightCornerAboveItsLabels)
{
    const ThresholdBar bar = ThresholdBar::Place(400, 10, -3, 20);
    EXPECT_EQ(bar.right, 387);
    EXPECT_EQ(bar.left, 132);
    EXPECT_EQ(bar.bottom, 43);
    EXPECT_EQ(bar.top, 58);
    // Contains reaches ten pixels below the bar's bottom of 43, down to y = 33, but not one pixel
    // past its right end.
    EXPECT_TRUE(bar.Contains(132, 33));
    EXPECT_FALSE(bar.Contains(132, 32));
    EXPECT_FALSE(bar.Contains(388, 40));
}

TEST(ThresholdBar, PositionsAndValuesMeetExactlyAtTheEnds)
{
    const ThresholdBar bar = Bar(0, 200);
    // 51 of the bar's 255 pixels is a fifth of the 0 to 200 range, so 40; positions left of the
    // bar clamp to the minimum.
    EXPECT_FLOAT_EQ(bar.ValueAt(bar.left + 51), 40);
    EXPECT_EQ(bar.ValueAt(bar.left), 0);
    EXPECT_EQ(bar.ValueAt(bar.left - 9), 0);
    EXPECT_EQ(bar.ValueAt(bar.right), 200);
    EXPECT_EQ(bar.HandlePosition(40), bar.left + 51);
    int xLow = 0, xHigh = 0;
    bar.HandlePositions(-5, -1, &xLow, &xHigh);
    EXPECT_EQ(xLow, bar.left);
    EXPECT_EQ(xHigh, bar.right) << "an upper of -1 is the range's maximum";
}

TEST(ThresholdBar, PartsUnderThePointer)
{
    const ThresholdBar bar = Bar(0, 255);
    const int xLow = bar.left + 50;
    const int xHigh = bar.left + 150;
    struct Case { int x, y; ThresholdBar::Part part; };
    // The handles catch the pointer up to 5 pixels to either side (6 misses) and also below the
    // bar; at xLow + 6 the pointer is between them and grabs the window 6 pixels from its lower
    // end.
    for (Case c : {Case{xHigh + 5, bar.top, ThresholdBar::UpperHandle},
                   Case{xLow - 5, bar.bottom - 10, ThresholdBar::LowerHandle},
                   Case{xLow + 6, bar.bottom, ThresholdBar::Window},
                   Case{xLow + 30, bar.top + 1, ThresholdBar::None},
                   Case{xLow - 6, bar.bottom, ThresholdBar::None}}) {
        int grab = -1;
        EXPECT_EQ(bar.PartAt(c.x, c.y, xLow, xHigh, &grab), c.part) << c.x << "," << c.y;
        if (c.part == ThresholdBar::Window) {
            EXPECT_EQ(grab, 6);
        }
    }
    EXPECT_EQ(bar.PartAt(xLow + 2, bar.bottom, xLow, xLow + 3, nullptr), ThresholdBar::UpperHandle)
        << "the upper handle wins where the two overlap";
}

TEST(ThresholdBar, DragsKeepTheWindowOpenAndOnTheBar)
{
    const ThresholdBar bar = Bar(0, 255);
    struct Case { ThresholdBar::Part part; int x; int grab; float lower, upper; };
    // The window starts at (50, 150).
    for (Case c : {Case{ThresholdBar::UpperHandle, bar.left + 10, 0, 50, 51},
                   Case{ThresholdBar::UpperHandle, bar.right + 40, 0, 50, 255},
                   Case{ThresholdBar::LowerHandle, bar.left + 200, 0, 149, 150},
                   Case{ThresholdBar::LowerHandle, bar.left - 40, 0, 0, 150},
                   Case{ThresholdBar::Window, bar.left + 20, 30, 0, 100},
                   Case{ThresholdBar::Window, bar.left + 100, 30, 70, 170}}) {
        // A handle dragged past the other stops one unit short of it (51, 149), and dragging off
        // the bar clamps to 0 or 255. The window moves to x - grab, so left + 20 with grab 30
        // would start at -10 and is held at 0, keeping its width of 100.
        float lower = 50, upper = 150;
        ASSERT_TRUE(bar.Drag(c.part, c.x, c.grab, false, &lower, &upper));
        EXPECT_FLOAT_EQ(lower, c.lower) << c.part << " to " << c.x - bar.left;
        EXPECT_FLOAT_EQ(upper, c.upper) << c.part << " to " << c.x - bar.left;
    }
}

TEST(ThresholdBar, RangeOfNoWidthNeverDividesAndDraggingKeepsTheValues)
{
    // On a range of 7 to 7 every value sits at the left end, and drags report false and change
    // nothing.
    const ThresholdBar bar = Bar(7, 7);
    EXPECT_EQ(bar.HandlePosition(7), bar.left);
    EXPECT_EQ(bar.HandlePosition(300), bar.left);
    float lower = 2, upper = 9;
    EXPECT_FALSE(bar.Drag(ThresholdBar::LowerHandle, bar.left + 100, 0, false, &lower, &upper));
    EXPECT_FALSE(bar.Drag(ThresholdBar::Window, bar.left + 100, 3, false, &lower, &upper));
    EXPECT_EQ(lower, 2);
    EXPECT_EQ(upper, 9);
}

TEST(ThresholdBar, SymmetricWindowMirrorsAboutTheCentre)
{
    const ThresholdBar bar = Bar(-3, 3);
    float lower = -1, upper = 2;
    // About the centre 0, -1 to 2 becomes -1 to 1, 1 to 2 gets a lower of -2, and 1 to -1
    // collapses to 0 to 0.
    bar.MakeSymmetric(&lower, &upper);
    EXPECT_FLOAT_EQ(lower, -1);
    EXPECT_FLOAT_EQ(upper, 1);
    // In symmetric mode moving the lower handle mirrors the upper to match, while moving the
    // window is refused.
    ASSERT_TRUE(bar.Drag(ThresholdBar::LowerHandle, bar.HandlePosition(-2), 0, true, &lower, &upper));
    EXPECT_NEAR(lower, -2, 0.02f);
    EXPECT_FLOAT_EQ(upper, -lower);
    EXPECT_FALSE(bar.Drag(ThresholdBar::Window, bar.left + 100, 10, true, &lower, &upper)) << "the window stays";

    lower = 1;
    upper = 2;
    bar.MakeSymmetric(&lower, &upper);
    EXPECT_FLOAT_EQ(lower, -2);
    lower = 1;
    upper = -1;
    bar.MakeSymmetric(&lower, &upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 0);
}

TEST(ThresholdBar, LabelsRoundButShowTheRangeEndsAsTheyAre)
{
    const ThresholdBar bar = Bar(0.5f, 99.75f);
    // Values inside the range round to whole numbers, while the range ends keep their decimals; -4
    // on the lower label and -1 on the upper show those ends, and 1234 on a 0 to 5000 range prints
    // as 1.23e+03.
    EXPECT_EQ(bar.LowerLabel(12.3f), "12");
    EXPECT_EQ(bar.LowerLabel(0.5f), "0.5");
    EXPECT_EQ(bar.LowerLabel(-4), "0.5");
    EXPECT_EQ(bar.UpperLabel(-1), "99.8");
    EXPECT_EQ(bar.UpperLabel(62.5f), "63");
    EXPECT_EQ(Bar(0, 5000).UpperLabel(1234), "1.23e+03");
}

// --- the density-intensity plot ---

DensityPlot Plot(float minimum = 20, float maximum = 320)
{
    return DensityPlot::Place(500, 10, minimum, maximum);
}

TEST(DensityPlot, UnsetThresholdsCoverTheWholePlotAndLabelTheRange)
{
    const DensityPlot plot = Plot();
    // The plot is 145 pixels wide for density and 150 high for intensity.
    EXPECT_EQ(plot.left, 350);
    EXPECT_EQ(plot.right, 495);
    EXPECT_EQ(plot.bottom, 18);
    EXPECT_EQ(plot.top, 168);
    // Default thresholds set no limits, so the rectangle fills the plot, and an upper of -1 labels
    // the range end with a leading '>'.
    const DensityPlot::Rectangle r = plot.RectangleOf(DensityPlot::Thresholds{});
    EXPECT_EQ(r.xLow, plot.left);
    EXPECT_EQ(r.xHigh, plot.right);
    EXPECT_EQ(r.yLow, plot.bottom);
    EXPECT_EQ(r.yHigh, plot.top);
    EXPECT_EQ(plot.LowerIntensityLabel(0), "20");
    EXPECT_EQ(plot.UpperIntensityLabel(-1), ">320");
    EXPECT_EQ(DensityPlot::LowerDensityLabel(0), "0");
    // Density labels show a thousandth of the stored value: 100 reads 0.1, 50 reads 0.05 and
    // 12.345 reads 0.0123.
    EXPECT_EQ(DensityPlot::UpperDensityLabel(-1), ">0.1");
    EXPECT_EQ(plot.UpperIntensityLabel(99.9f), "99");
    EXPECT_EQ(DensityPlot::LowerDensityLabel(12.345f), "0.0123");
    EXPECT_EQ(DensityPlot::UpperDensityLabel(50), "0.05");
}

TEST(DensityPlot, PartsUnderThePointer)
{
    const DensityPlot plot = Plot();
    const DensityPlot::Rectangle r{380, 450, 50, 120};
    struct Case { int x, y; DensityPlot::Part part; };
    for (Case c : {Case{375, 125, DensityPlot::UpperLeftCorner}, Case{455, 115, DensityPlot::UpperRightCorner},
                   Case{450, 50, DensityPlot::LowerRightCorner}, Case{385, 45, DensityPlot::LowerLeftCorner},
                   Case{400, 124, DensityPlot::UpperEdge}, Case{452, 80, DensityPlot::RightEdge},
                   Case{400, 48, DensityPlot::LowerEdge}, Case{377, 80, DensityPlot::LeftEdge},
                   Case{400, 80, DensityPlot::Inside}, Case{400, 130, DensityPlot::None},
                   Case{370, 80, DensityPlot::None}}) {
        int grabX = -1, grabY = -1;
        // In these cases corners and edges catch the pointer 5 pixels outside the rectangle;
        // inside, the grab is the offset from the lower-left corner, here (400 - 380, 80 - 50).
        EXPECT_EQ(plot.PartAt(c.x, c.y, r, &grabX, &grabY), c.part) << c.x << "," << c.y;
        if (c.part == DensityPlot::Inside) {
            EXPECT_EQ(grabX, 20);
            EXPECT_EQ(grabY, 30);
        }
    }
}

TEST(DensityPlot, DragsKeepTheRectangleOpenAndOnThePlot)
{
    const DensityPlot plot = Plot();
    const DensityPlot::Rectangle start{380, 450, 50, 120};

    DensityPlot::Rectangle r = plot.Drag(DensityPlot::LowerRightCorner, 470, 140, 0, 0, start);
    EXPECT_EQ(r.yLow, 119) << "one pixel high, just below the upper edge";
    EXPECT_EQ(r.xHigh, 470);

    // Moving the inside to x - grab = 280 would leave the plot, which starts at 350, so the
    // rectangle is held there with its width of 70.
    r = plot.Drag(DensityPlot::Inside, 300, 60, 20, 30, start);
    EXPECT_EQ(r.xLow, plot.left);
    EXPECT_EQ(r.xHigh - r.xLow, 70) << "stopped at the left end, width unchanged";
    EXPECT_EQ(r.yLow, 30);

    DensityPlot::Thresholds t = plot.ThresholdsOf(plot.Drag(DensityPlot::UpperEdge, 400, 900, 0, 0, start), {});
    EXPECT_EQ(t.intensityUpper, -1);
    t = plot.ThresholdsOf(plot.Drag(DensityPlot::RightEdge, 999, 80, 0, 0, start), {});
    EXPECT_EQ(t.densityUpper, -1);
    t = plot.ThresholdsOf(start, {});
    // yLow 50 is 32 pixels above the bottom of 18, and 300 units over 150 pixels give 20 + 64 =
    // 84; xLow 380 is 30 of 145 pixels, a density of 100 * 30 / 145.
    EXPECT_FLOAT_EQ(t.intensityLower, 20 + 300.0f * 32 / 150);
    EXPECT_FLOAT_EQ(t.densityLower, 100.0f * 30 / 145);
    t = plot.ThresholdsOf({plot.left, plot.right, plot.bottom, plot.top}, {});
    EXPECT_EQ(t.intensityLower, 20);
    EXPECT_EQ(t.densityLower, 0);
}

TEST(DensityPlot, IntensityRangeOfNoWidthNeverDivides)
{
    const DensityPlot plot = Plot(40, 40);
    // With intensity 40 to 40, 500 maps to the bottom; ThresholdsOf keeps the current intensity
    // thresholds and still derives density, 29 of 145 pixels of 100 giving 20.
    EXPECT_EQ(plot.IntensityY(500), plot.bottom);
    EXPECT_EQ(plot.DotRow(500), DensityPlot::Size - 1);
    DensityPlot::Thresholds current{12, 30, 5, -1};
    const DensityPlot::Thresholds t = plot.ThresholdsOf({plot.left + 29, plot.right, plot.bottom, plot.top}, current);
    EXPECT_EQ(t.intensityLower, 12);
    EXPECT_EQ(t.intensityUpper, 30);
    EXPECT_FLOAT_EQ(t.densityLower, 20);
}

TEST(DensityPlot, DotColumnsRowsAndTheIntensityMinimum)
{
    EXPECT_EQ(DensityPlot::DotColumn(0), 5);
    EXPECT_EQ(DensityPlot::DotColumn(-3), 5);
    EXPECT_EQ(DensityPlot::DotColumn(100), 149);
    EXPECT_EQ(DensityPlot::DotColumn(50), 78);
    const DensityPlot plot = Plot(0, 150);
    // Rows run top-down: the range minimum is the last row, 149, and the maximum or anything above
    // it is row 0.
    EXPECT_EQ(plot.DotRow(0), 149);
    EXPECT_EQ(plot.DotRow(150), 0);
    EXPECT_EQ(plot.DotRow(1e30f), 0);

    std::string table;
    for (int i = 0; i < 256; ++i)
        table += i < 23 ? "0 0 0\n" : "9 9 9\n";
    TemporaryFolder folder;
    Colormap map;
    map.Load(folder.Write("dark.map", table).c_str());
    EXPECT_EQ(IntensityMinimum(&map), 20);
    EXPECT_EQ(IntensityMinimum(nullptr), 0);
}

TEST(DensityPlot, CrowdedPixelsGoToTheLaterStructureOnlyWhenTheDrawSaysSo)
{
    // No blue: an empty pixel is told by its alpha, not by its first byte.
    BrainStructure red;
    red.red = 200;
    red.green = 0;
    red.blue = 0;
    red.annotationId = 3;
    BrainStructure unlabelled;
    unlabelled.blue = 90;
    unlabelled.annotationId = 0;
    Expressor a;
    a.density = 0;
    a.intensity = 0;
    Expressor b = a;
    Expressor lone;
    lone.density = 100;
    lone.intensity = 150;
    std::vector<ExpressorGroup> groups(3);
    groups[0].structure = &red;
    groups[0].expressors = {&a};
    groups[1].structure = &unlabelled;
    groups[1].expressors = {&b, &lone};
    groups[2].structure = &red;

    const DensityPlot plot = Plot(0, 150);
    // a and b fall on the same pixel, column 5 of the last row, while lone sits alone at the top
    // right. Only the second dot into an occupied pixel calls the draw, and the later group's
    // structure takes it when the draw is at least 0.5.
    for (double draw : {0.49, 0.5}) {
        std::vector<std::uint8_t> pixels(DensityPlot::Size * DensityPlot::Size * 4);
        int draws = 0;
        DrawExpressorDots(groups, plot, [&] { ++draws; return draw; }, pixels.data());
        EXPECT_EQ(draws, 1) << "only a pixel already taken draws";
        const std::uint8_t* shared = &pixels[(149 * DensityPlot::Size + 5) * 4];
        // Pixels are BGRA, so red 200 is {0, 0, 200, 255}; the unlabelled structure, annotation id
        // 0, is drawn grey rather than in its own blue.
        const std::vector<std::uint8_t> expected = draw < 0.5 ? std::vector<std::uint8_t>{0, 0, 200, 255}
                                                              : std::vector<std::uint8_t>{160, 160, 160, 255};
        EXPECT_EQ(std::vector<std::uint8_t>(shared, shared + 4), expected) << draw;
        const std::uint8_t* top = &pixels[149 * 4];
        EXPECT_EQ(std::vector<std::uint8_t>(top, top + 4), (std::vector<std::uint8_t>{160, 160, 160, 255}));
    }
}

TEST(DensityPlot, IntensityStripShowsTheColourMapThroughTheWindow)
{
    Colormap map;
    map.SetGrayRamp();
    const DensityPlot plot = Plot(0, 150);
    std::vector<std::uint8_t> pixels(DensityPlot::Size * DensityPlot::Size * 4);
    const float window[2] = {0, 150};
    PaintIntensityStrip(plot, window, map, pixels.data());
    struct Case { int row; int grey; };
    for (Case c : {Case{149, 0}, Case{0, 253}, Case{74, 128}}) {
        for (int column : {0, 3})
            EXPECT_EQ(pixels[(static_cast<std::size_t>(c.row) * DensityPlot::Size + column) * 4], c.grey) << c.row;
        EXPECT_EQ(pixels[(static_cast<std::size_t>(c.row) * DensityPlot::Size + 4) * 4], 0) << "four columns only";
    }
    const float empty[2] = {75, 75};
    PaintIntensityStrip(plot, empty, map, pixels.data());
    // With the window at 75 to 75, row 73 lies above it and gets the map's top colour.
    EXPECT_EQ(pixels[(73 * DensityPlot::Size) * 4], 255) << "a window of no width counts as one wide";

    std::vector<std::uint8_t> untouched(pixels.size());
    PaintIntensityStrip(plot, window, Colormap(), untouched.data());
    EXPECT_EQ(untouched, std::vector<std::uint8_t>(pixels.size())) << "nothing without a valid map";
}

}
