/*
 * Tests the image control bar: a close button at its left, three 20 pixel mode cells after it, and
 * an expand button at its right that only appears while the renderer has a section image. The
 * fixture writes an empty coronal_images.xml into the space folder and reopens the atlas, so the
 * space has an atlas series. It then places the bar at 100,10, 200 by 24. Modes calls
 * UpdateAvailableModes before reading IsModeAvailable. A seed makes mode 0 available, and a probe
 * whose section has an image makes mode 2 available.
 */
#include "ControlsFixture.h"

#include "atlas/AtlasSpace.h"
#include "data/Expressor.h"
#include "data/GeneExpression.h"
#include "scene/controls/ImageControlBar.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>

namespace {

constexpr int BarX = 100;
constexpr int BarY = 10;
constexpr int BarWidth = 200;
constexpr int BarHeight = 24;
// Inside the bar, clear of the close button's rows.
constexpr int CellY = BarY + 12;

// The space offers coronal images only; the seed lies in it.
class ImageControlBarTest : public ControlsTest
{
protected:
    ImageControlBarTest()
    {
        std::ofstream(SpaceFolder() / "coronal_images.xml") << "<images/>\n";
        // The atlas reads the folder only when it is reopened, so the file must be written first.
        Reopen();
        bar.Place(renderer.get(), BarX, BarY, BarWidth, BarHeight);
    }

    void PlaceSeed()
    {
        const float middle[3] = {0.5f, 0.5f, 0.5f};
        model->SetSeed(middle, Space(), false);
    }

    // A probed point whose data set has an image of its section.
    void ProbeWithSectionImage()
    {
        dataSet->AddSpace(Space());
        // The series gets an image for section 5 and the probe points at section 5. Setting
        // probe.section to 6 later removes mode 2.
        dataSet->imageSeries.sections[5].number = 5;
        probe.section = 5;
        model->AddGene(dataSet, true);
        model->SetProbe(dataSet.get(), Space(), &probe, false);
    }

    void Draw()
    {
        bar.Draw();
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        pixels = framebuffer.ReadPixels();
    }

    // Pixels of the cell's icon area that are not the background grey.
    int IconPixels(int cell, int background)
    {
        int count = 0;
        // Each cell's 16 by 16 icon starts 2 pixels into the cell and 2 rows into the bar.
        const int left = bar.GetCellsStart() + cell * bar.GetCellWidth() + 2;
        for (int x = left; x < left + 16; ++x)
            for (int y = BarY + 2; y < BarY + 18; ++y)
                count += !Near(Pixel(x, y), background, background, background);
        return count;
    }

    std::array<bool, 3> Modes()
    {
        bar.UpdateAvailableModes();
        return {bar.IsModeAvailable(0), bar.IsModeAvailable(1), bar.IsModeAvailable(2)};
    }

    ImageControlBar bar;
    std::shared_ptr<GeneExpression> dataSet = std::make_shared<GeneExpression>("gene", "GEN");
    Expressor probe;
};

TEST_F(ImageControlBarTest, CellsFollowTheCloseButtonTwentyPixelsEach)
{
    EXPECT_EQ(bar.GetCellWidth(), 20);
    struct Case { int x; int cell; };
    // The cells start at x 126, that is BarX + 26, so cell 0 covers 126..145, cell 1 covers
    // 146..165 and cell 2 covers 166..185. Both 110 and 125 fall before them.
    for (Case c : {Case{125, -1}, Case{110, -1}, Case{126, 0}, Case{145, 0}, Case{146, 1}, Case{165, 1},
                   Case{166, 2}, Case{185, 2}}) {
        EXPECT_EQ(bar.CellAt(c.x), c.cell) << c.x;
    }
}

TEST_F(ImageControlBarTest, ModesFollowTheProbeOrTheSeedSpace)
{
    EXPECT_EQ(Modes(), (std::array<bool, 3>{false, false, false})) << "neither probe nor seed";
    PlaceSeed();
    EXPECT_EQ(Modes(), (std::array<bool, 3>{true, false, false}));
    ProbeWithSectionImage();
    EXPECT_EQ(Modes(), (std::array<bool, 3>{true, false, true}));
    probe.section = 6;
    EXPECT_EQ(Modes(), (std::array<bool, 3>{true, false, false})) << "no image of that section";
}

TEST_F(ImageControlBarTest, OwnSectionNeedsAnAtlasSeriesInTheProbedSpace)
{
    // Without the file, the reopened space has no series, so even a probe with a section image
    // makes no mode available.
    std::filesystem::remove(SpaceFolder() / "coronal_images.xml");
    Reopen();
    bar.Place(renderer.get(), BarX, BarY, BarWidth, BarHeight);
    ProbeWithSectionImage();
    EXPECT_EQ(Modes(), (std::array<bool, 3>{false, false, false}));
}

TEST_F(ImageControlBarTest, CellGestureSetsTheModeOnlyWhereItBegan)
{
    PlaceSeed();
    model->SetAtlasImageMode(2, false);
    EXPECT_FALSE(bar.MouseDown(MouseButtonLeft, 150, EventY(CellY), 0, 0)) << "sagittal is not available";
    EXPECT_FALSE(bar.MouseDown(MouseButtonRight, 130, EventY(CellY), 0, 0)) << "cells take the left button";
    EXPECT_FALSE(bar.MouseDown(MouseButtonLeft, 123, EventY(CellY), 0, 0)) << "the gap before the cells";

    // A move that stays on the pressed cell returns false, while leaving the bar returns true. A
    // release off the bar leaves mode 2 and sends no event.
    ASSERT_TRUE(bar.MouseDown(MouseButtonLeft, 130, EventY(CellY), 0, 0));
    EXPECT_FALSE(bar.MouseMove(135, EventY(CellY), 0, 0)) << "still over the pressed cell";
    EXPECT_TRUE(bar.MouseMove(130, EventY(CellY + 40), 0, 0)) << "off the bar";
    EXPECT_TRUE(bar.MouseUp(MouseButtonLeft, 130, EventY(CellY + 40), 0, 0));
    EXPECT_EQ(model->GetAtlasImageMode(), 2);
    EXPECT_EQ(recorder.Count(kEventAtlasImageModeChanged), 0);

    // The release at 144 is still inside cell 0, so mode 0 is set and exactly one event is sent.
    ASSERT_TRUE(bar.MouseDown(MouseButtonLeft, 130, EventY(CellY), 0, 0));
    EXPECT_TRUE(bar.MouseUp(MouseButtonLeft, 144, EventY(CellY), 0, 0));
    EXPECT_EQ(model->GetAtlasImageMode(), 0);
    EXPECT_EQ(recorder.Count(kEventAtlasImageModeChanged), 1);
}

TEST_F(ImageControlBarTest, ButtonsActOnAReleaseStillOnThem)
{
    // Row 20 of the bar, at BarX + 8, is on the close button.
    const int closeY = EventY(BarY + 12 + 8);
    // A press with any button is taken, but moving away before the release means nothing is
    // hidden. Only a left press released at BarX + 9, still on the button, hides once.
    ASSERT_TRUE(bar.MouseDown(MouseButtonRight, BarX + 8, closeY, 0, 0)) << "any button presses a button";
    EXPECT_TRUE(bar.MouseMove(BarX + 60, closeY, 0, 0));
    bar.MouseUp(MouseButtonRight, BarX + 60, closeY, 0, 0);
    EXPECT_EQ(renderer->hides, 0);
    ASSERT_TRUE(bar.MouseDown(MouseButtonLeft, BarX + 8, closeY, 0, 0));
    bar.MouseUp(MouseButtonLeft, BarX + 9, closeY, 0, 0);
    EXPECT_EQ(renderer->hides, 1);

    const int expandX = BarX + BarWidth - 10;
    const int expandY = EventY(BarY + 10);
    // While the renderer has no section image, a press on the expand button's place is refused and
    // no view opens.
    EXPECT_FALSE(bar.MouseDown(MouseButtonLeft, expandX, expandY, 0, 0)) << "no image, no expand button";
    bar.MouseUp(MouseButtonLeft, expandX, expandY, 0, 0);
    EXPECT_EQ(renderer->viewImages, 0);
    renderer->sectionImage = true;
    ASSERT_TRUE(bar.MouseDown(MouseButtonLeft, expandX, expandY, 0, 0));
    bar.MouseUp(MouseButtonLeft, expandX, expandY, 0, 0);
    EXPECT_EQ(renderer->viewImages, 1);
    EXPECT_EQ(renderer->hides, 1);
}

TEST_F(ImageControlBarTest, DrawsOnlyAvailableIconsAndLightsTheCurrentMode)
{
    Draw();
    // Grey 77 is the bar's background and 115 is the lit current cell, each compared on all three
    // channels.
    const int background = 77;
    EXPECT_TRUE(Near(Pixel(BarX + 60, BarY + 3), background, background, background));
    for (int cell : {0, 1, 2})
        EXPECT_EQ(IconPixels(cell, background), 0) << "no probe and no seed space: no icon " << cell;
    // Counts the non-background pixels of the 16 by 16 expand area, which lies 2 to 18 pixels left
    // of the bar's right edge.
    const int expandPixels = [&] {
        int count = 0;
        for (int x = BarX + BarWidth - 18; x < BarX + BarWidth - 2; ++x)
            for (int y = BarY + 2; y < BarY + 18; ++y)
                count += !Near(Pixel(x, y), background, background, background);
        return count;
    }();
    EXPECT_EQ(expandPixels, 0) << "no expand button without an image";

    PlaceSeed();
    model->SetAtlasImageMode(0, false);
    UseWindowCoordinates(framebuffer);
    Draw();
    const int lit = 115;
    EXPECT_TRUE(Near(Pixel(bar.GetCellsStart() + 1, BarY + 3), lit, lit, lit)) << std::hex << Pixel(bar.GetCellsStart() + 1, BarY + 3);
    // Only cell 0's icon shows, drawn over the lit grey, because the seed alone makes only mode 0
    // available.
    EXPECT_GT(IconPixels(0, lit), 10);
    EXPECT_EQ(IconPixels(1, background), 0);
    EXPECT_EQ(IconPixels(2, background), 0);

    // A pressed cell darkens while the pointer stays on it.
    ASSERT_TRUE(bar.MouseDown(MouseButtonLeft, 130, EventY(CellY), 0, 0));
    UseWindowCoordinates(framebuffer);
    Draw();
    // While it is pressed, the cell's low channel byte falls below 60, darker than both 77 and
    // 115.
    EXPECT_LT(Pixel(bar.GetCellsStart() + 1, BarY + 3) & 0xFF, 60u);
}

}
