/*
 * Tests the threshold bar controls by drawing them offscreen and by sending them mouse presses,
 * drags and releases. Each test first sets a window on the fixture's model and then builds an
 * ExpressionLevelThresholdControl or a VolumeThresholdControl over a value range. It then checks
 * the drawn pixels, the handle labels, the window written back to the model and the change events
 * the recorder counted. Draw is the one shared step: it blends, draws, checks for GL errors and
 * stores the framebuffer in the fixture's pixels.
 */
#include "ControlsFixture.h"

#include "atlas/Colormap.h"
#include "data/BrainExpressionModelListener.h"
#include "scene/controls/ExpressionLevelThresholdControl.h"
#include "scene/controls/VolumeThresholdControl.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

namespace {

// With this 0..255 range the tests find value v near bar.left + v, so the lower handle at 64 is
// sampled at bar.left + 63.
constexpr float FullRange[2] = {0, 255};

class ThresholdControlTest : public ControlsTest
{
protected:
    // The blend uses source-one, one-minus-source-alpha and is switched off again so that later
    // drawing in the fixture does not blend. The GL error check comes before the read, so a failed
    // draw never reaches the pixel asserts.
    void Draw(ThresholdControl1D& control)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        control.Draw();
        glDisable(GL_BLEND);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        pixels = framebuffer.ReadPixels();
    }
};

TEST_F(ThresholdControlTest, ColourRampSpansTheWindowWithTheEndColoursOutside)
{
    model->SetExpressionWindow(64, 192, false);
    ExpressionLevelThresholdControl control(renderer.get(), FullRange, nullptr);
    Draw(control);
    const ThresholdBar bar = control.GetBar();
    // Seven pixels above the bottom edge lies inside the ramp and below the handles.
    const int middle = bar.bottom + 7;
    EXPECT_TRUE(Near(Pixel(bar.left + 30, middle), 0, 0, 0)) << std::hex << Pixel(bar.left + 30, middle);
    // Value 128 sits in the middle of the 64..192 window, so the ramp there is mid-grey. The
    // tolerance of 3 allows for rounding along the ramp.
    EXPECT_TRUE(Near(Pixel(bar.left + 128, middle), 128, 128, 128, 3)) << std::hex << Pixel(bar.left + 128, middle);
    EXPECT_TRUE(Near(Pixel(bar.right - 30, middle), 255, 255, 255));
    // The handles stand out above the bar, white in a black outline.
    EXPECT_TRUE(Near(Pixel(bar.left + 64 - 1, bar.top + 2), 255, 255, 255));
    EXPECT_TRUE(Near(Pixel(bar.left + 192 - 1, bar.top + 2), 255, 255, 255));
    // At value 100 the row above the bar lies between the two handles, so only the black
    // background shows there.
    EXPECT_TRUE(Near(Pixel(bar.left + 100, bar.top + 2), 0, 0, 0));
    EXPECT_EQ(display.Text(0), "64");
    EXPECT_EQ(display.Text(1), "192");

    Colormap map;
    map.SetDefault();
    control.SetColormap(&map);
    Draw(control);
    unsigned char first[3];
    map.GetEntry(0, first);
    // After SetColormap, the region below the window takes entry 0 of the map instead of black.
    EXPECT_TRUE(Near(Pixel(bar.left + 30, middle), first[0], first[1], first[2])) << "the map replaces the grey ramp";
}

TEST_F(ThresholdControlTest, UnlimitedUpperSitsAtTheRightEnd)
{
    // An upper bound of -1 means no limit: the handle is drawn at the right end and labelled with
    // the top of the byte range.
    model->SetVolumeThreshold(0, -1, false);
    VolumeThresholdControl control(renderer.get(), nullptr);
    Draw(control);
    const ThresholdBar bar = control.GetBar();
    EXPECT_TRUE(Near(Pixel(bar.right - 1, bar.top + 2), 255, 255, 255));
    EXPECT_TRUE(Near(Pixel(bar.right - 6, bar.top + 2), 0, 0, 0));
    EXPECT_EQ(display.Text(1), "255");
}

TEST_F(ThresholdControlTest, DraggingAHandleWritesTheWindowWhileTheModelInteracts)
{
    model->SetExpressionWindow(50, 150, false);
    ExpressionLevelThresholdControl control(renderer.get(), FullRange, nullptr);
    const ThresholdBar bar = control.GetBar();
    const int y = EventY(bar.bottom + 5);

    // A press left of the bar is not taken and leaves the cursor as an arrow.
    EXPECT_FALSE(control.MouseDown(MouseButtonLeft, bar.left - 20, y, 0, 0));
    EXPECT_EQ(LastCursor(), CursorShape::Arrow);

    // A press near value 150 grabs the upper handle with any button, and the model reports that it
    // is interacting until the release.
    ASSERT_TRUE(control.MouseDown(MouseButtonRight, bar.left + 150, y, 0, 0)) << "any button";
    EXPECT_EQ(LastCursor(), CursorShape::SizeWestEast);
    EXPECT_TRUE(model->IsInteracting());
    EXPECT_TRUE(control.MouseMove(bar.left + 20, y + 40, 0, 0)) << "a drag follows the pointer anywhere";
    EXPECT_TRUE(control.MouseUp(MouseButtonRight, bar.left + 10, y + 40, 0, 0));
    EXPECT_FALSE(model->IsInteracting());
    const float* window = model->GetExpressionWindow();
    EXPECT_FLOAT_EQ(window[0], 50);
    // The release is at value 10, below the lower bound of 50, so the upper bound stops one unit
    // above the lower one and ends at 51.
    EXPECT_FLOAT_EQ(window[1], 51) << "one pixel wide at the lower handle";
    EXPECT_GE(recorder.Count(kEventExpressionWindowChanged), 1);

    // The window between the handles moves whole and stops at the left end.
    model->SetExpressionWindow(50, 150, false);
    // A press at value 100, between the handles, moves the whole window. Released at 10 it would
    // shift by -90 to -40..60, so it stops at 0 and keeps its width of 100.
    ASSERT_TRUE(control.MouseDown(MouseButtonLeft, bar.left + 100, y, 0, 0));
    EXPECT_EQ(LastCursor(), CursorShape::SizeAll);
    control.MouseUp(MouseButtonLeft, bar.left + 10, y, 0, 0);
    EXPECT_FLOAT_EQ(model->GetExpressionWindow()[0], 0);
    EXPECT_FLOAT_EQ(model->GetExpressionWindow()[1], 100);
}

TEST_F(ThresholdControlTest, RangeOfNoWidthStandsForTheByteRange)
{
    // A range of zero width falls back to 0..255, which gives a bar 255 pixels wide and a control
    // one text line plus 15 pixels high.
    const float none[2] = {0, 0};
    ExpressionLevelThresholdControl control(renderer.get(), none, nullptr);
    EXPECT_EQ(control.GetBar().minimum, 0);
    EXPECT_EQ(control.GetBar().maximum, 255);
    EXPECT_EQ(control.GetWidth(), 255);
    EXPECT_EQ(control.GetHeight(), OffscreenTextBox::LineHeight + 15);
}

TEST_F(ThresholdControlTest, EmptyRangeKeepsTheWindowWhenDragged)
{
    model->SetExpressionWindow(3, 9, false);
    // With the range 5..5 a drag changes nothing. The Draw afterwards must still raise no GL
    // error.
    const float range[2] = {5, 5};
    ExpressionLevelThresholdControl control(renderer.get(), range, nullptr);
    const ThresholdBar bar = control.GetBar();
    ASSERT_TRUE(control.MouseDown(MouseButtonLeft, bar.left, EventY(bar.bottom), 0, 0));
    control.MouseMove(bar.left + 100, EventY(bar.bottom), 0, 0);
    control.MouseUp(MouseButtonLeft, bar.left + 120, EventY(bar.bottom), 0, 0);
    EXPECT_EQ(model->GetExpressionWindow()[0], 3);
    EXPECT_EQ(model->GetExpressionWindow()[1], 9);
    Draw(control);
}

TEST_F(ThresholdControlTest, SymmetricModeMirrorsTheWindowAndItsDrags)
{
    model->SetExpressionWindow(-1, 2, false);
    const float range[2] = {-3, 3};
    ExpressionLevelThresholdControl control(renderer.get(), range, nullptr);
    // Turning symmetric mode on mirrors the lower bound: -1..2 becomes -1..1, with exactly one
    // change event.
    control.SetSymmetric(true);
    EXPECT_FLOAT_EQ(model->GetExpressionWindow()[0], -1);
    EXPECT_FLOAT_EQ(model->GetExpressionWindow()[1], 1);
    EXPECT_EQ(recorder.Count(kEventExpressionWindowChanged), 1);

    const ThresholdBar bar = control.GetBar();
    const int y = EventY(bar.bottom);
    control.MouseDown(MouseButtonLeft, bar.HandlePosition(-1), y, 0, 0);
    control.MouseUp(MouseButtonLeft, bar.HandlePosition(-2), y, 0, 0);
    // The drag moves the lower handle from -1 to -2 in whole pixels, hence the tolerance. The
    // upper bound follows as its negative.
    EXPECT_NEAR(model->GetExpressionWindow()[0], -2, 0.02f);
    EXPECT_FLOAT_EQ(model->GetExpressionWindow()[1], -model->GetExpressionWindow()[0]);
}

TEST_F(ThresholdControlTest, VolumeControlEditsTheSeedThresholdOnceItHasAMap)
{
    model->SetVolumeThreshold(10, 20, false);
    model->SetSeedThreshold(30, 40, false);
    VolumeThresholdControl control(renderer.get(), nullptr);
    float window[2];
    // Without a colormap the control reads and writes the volume threshold.
    control.GetThreshold(window);
    EXPECT_EQ(window[0], 10);
    control.SetThreshold(11, 21, true);
    EXPECT_EQ(model->GetVolumeThreshold()[0], 11);
    EXPECT_EQ(recorder.Count(kEventVolumeThresholdChanged), 1);

    Colormap map;
    map.SetDefault();
    // Once a colormap is set, the same calls go to the seed threshold, and the volume threshold
    // keeps 11.
    control.SetColormap(&map);
    control.GetThreshold(window);
    EXPECT_EQ(window[0], 30);
    control.SetThreshold(31, 41, true);
    EXPECT_EQ(model->GetSeedThreshold()[0], 31);
    EXPECT_EQ(model->GetVolumeThreshold()[0], 11);
    EXPECT_EQ(recorder.Count(kEventSeedThresholdChanged), 1);
}

}
