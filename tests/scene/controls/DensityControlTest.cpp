/*
 * Tests the expression threshold control's density plot: dots drawn in their structure's colour,
 * the colour strip along intensity, the rectangle drag that writes both the density and the level
 * threshold, and the labels shown while both thresholds are unset. The fixture builds one gene
 * data set with three expressors in two structure groups, then sets gene colour mode 2 and both
 * thresholds to -1 before any control exists. Each test builds a control through MakeControl,
 * whose callback counts its calls and returns a fixed draw value. Draw renders the control and
 * reads the framebuffer so that Pixel can check single pixels.
 */
#include "ControlsFixture.h"

#include "atlas/BrainOntology.h"
#include "atlas/Colormap.h"
#include "data/Expressor.h"
#include "data/ExpressorGroup.h"
#include "data/GeneExpression.h"
#include "gl/ComputeColorIndex.h"
#include "scene/controls/ExpressionThresholdControl.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// A data set of three points: two in MO1-3 on one pixel of the plot, one in
// SS1-3 at full density and intensity.
class DensityControlTest : public ControlsTest
{
protected:
    DensityControlTest()
    {
        dataSet.AddSpace(Space());
        dataSet.displayRange = {0, 300};
        // Density 20 and intensity 150 put this dot in the plot's middle rows. The copy on the
        // next line makes both shared dots land on the same pixel, in different structures.
        shared[0].density = 20;
        shared[0].intensity = 150;
        shared[1] = shared[0];
        // Density 100 and intensity 300 are the top of both axes, so this dot sits at column 149,
        // row 0 of the plot image.
        full.density = 100;
        full.intensity = 300;
        std::vector<ExpressorGroup>& groups = *dataSet.GetExpressorGroups(Space());
        groups.resize(2);
        groups[0].structure = Structure("MO1-3");
        groups[0].expressors = {&shared[0]};
        groups[1].structure = Structure("SS1-3");
        groups[1].expressors = {&shared[1], &full};
        // The thresholds are set before any control is built, so every control starts with both of
        // them at -1, which the label test reads as unset.
        model->SetGeneColorMode(2, false);
        model->SetExpressionLevelThreshold(0, -1, false);
        model->SetExpressionDensityThreshold(0, -1, false);
    }

    std::unique_ptr<ExpressionThresholdControl> MakeControl(double draw)
    {
        // The lambda captures draw by value and counts each call in draws. The first test shows
        // that draw decides which structure wins the crowded pixel: below 0.5 MO1-3 wins,
        // otherwise SS1-3.
        return std::make_unique<ExpressionThresholdControl>(renderer.get(), &dataSet, [this, draw] {
            ++draws;
            return draw;
        });
    }

    void Draw(ExpressionThresholdControl& control)
    {
        control.Draw();
        glDisable(GL_BLEND);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        pixels = framebuffer.ReadPixels();
    }

    // The window position of a plot-image pixel (row 0 at the top).
    int ImageX(int column) const { return Width - 155 + column; }
    // Rows are counted down from plot.bottom + 149, so row 0 is the top row and row 149 lands on
    // plot.bottom.
    int ImageY(ExpressionThresholdControl& control, int row) { return control.GetPlot().bottom + 149 - row; }

    GeneExpression dataSet{"gene", "GEN"};
    Expressor shared[2];
    Expressor full;
    int draws = 0;
};

TEST_F(DensityControlTest, DotsInStructureColoursAndTheColourStripAlongIntensity)
{
    const Colormap* map = model->GetGeneColorModeInfo();
    ASSERT_NE(map, nullptr);
    for (double draw : {0.2, 0.8}) {
        draws = 0;
        auto control = MakeControl(draw);
        const float minimum = control->GetIntensityMinimum();
        // The minimum is the map's first non-black index rounded down to a multiple of 5 by
        // integer division. For example, index 13 gives 10.
        EXPECT_EQ(minimum, static_cast<float>(map->GetFirstNonBlackIndex() / 5 * 5));
        EXPECT_EQ(control->GetIntensityMaximum(), 300);
        UseWindowCoordinates(framebuffer);
        Draw(*control);
        // Only the shared pixel holds two dots, so one draw decides it and the callback runs
        // exactly once.
        EXPECT_EQ(draws, 1) << "one crowded pixel";

        const BrainStructure* kept = draw < 0.5 ? Structure("MO1-3") : Structure("SS1-3");
        const DensityPlot plot = control->GetPlot();
        const int column = DensityPlot::DotColumn(20);
        const int row = plot.DotRow(150);
        EXPECT_TRUE(Near(Pixel(ImageX(column), ImageY(*control, row)), kept->red, kept->green, kept->blue))
            << draw << " " << std::hex << Pixel(ImageX(column), ImageY(*control, row));
        const BrainStructure* ss = Structure("SS1-3");
        EXPECT_TRUE(Near(Pixel(ImageX(149), ImageY(*control, 0)), ss->red, ss->green, ss->blue));
    }

    // The strip: the bottom row is the colour of the intensity minimum
    // through the expression window.
    model->SetExpressionWindow(0, 300, false);
    auto control = MakeControl(0);
    UseWindowCoordinates(framebuffer);
    Draw(*control);
    const float window[2] = {0, 300};
    unsigned char rgb[3];
    // ComputeColorIndex maps the minimum through the window 0..300 to a colormap entry. The
    // strip's bottom row, row 149, must show that entry.
    map->GetEntry(ComputeColorIndex(window, control->GetIntensityMinimum()), rgb);
    EXPECT_TRUE(Near(Pixel(ImageX(1), ImageY(*control, 149)), rgb[0], rgb[1], rgb[2]))
        << std::hex << Pixel(ImageX(1), ImageY(*control, 149));
}

TEST_F(DensityControlTest, DraggingTheRectangleWritesBothThresholds)
{
    auto control = MakeControl(0);
    const DensityPlot plot = control->GetPlot();
    // A press 3 pixels left of the plot is refused and leaves the arrow cursor.
    EXPECT_FALSE(control->MouseDown(MouseButtonLeft, plot.left - 3, EventY(plot.bottom + 50), 0, 0));
    EXPECT_EQ(LastCursor(), CursorShape::Arrow);

    // The whole plot is the rectangle: its inside moves nowhere, so take the
    // lower left corner instead.
    ASSERT_TRUE(control->MouseDown(MouseButtonLeft, plot.left + 2, EventY(plot.bottom + 2), 0, 0));
    EXPECT_EQ(LastCursor(), CursorShape::SizeNorthEastSouthWest);
    EXPECT_TRUE(model->IsInteracting());
    // The plot is 145 pixels wide for density 0..100 and 150 rows tall, so the corner moved 29
    // pixels gives 100 * 29 / 145 = 20, and 75 rows gives the midpoint between the minimum and
    // 300.
    EXPECT_TRUE(control->MouseMove(plot.left + 29, EventY(plot.bottom + 75), 0, 0));
    EXPECT_TRUE(control->MouseUp(MouseButtonLeft, plot.left + 29, EventY(plot.bottom + 75), 0, 0));
    EXPECT_FALSE(model->IsInteracting());
    float lower = 0, upper = 0;
    model->GetExpressionDensityThreshold(lower, upper);
    EXPECT_FLOAT_EQ(lower, 20);
    EXPECT_EQ(upper, -1);
    model->GetExpressionLevelThreshold(lower, upper);
    const float minimum = control->GetIntensityMinimum();
    EXPECT_FLOAT_EQ(lower, minimum + (300 - minimum) / 2);
    EXPECT_EQ(upper, -1);
    EXPECT_GE(recorder.Count(kEventExpressionThresholdChanged), 2);

    // Now the inside moves the rectangle and keeps its size.
    ASSERT_TRUE(control->MouseDown(MouseButtonLeft, plot.left + 60, EventY(plot.bottom + 100), 0, 0));
    EXPECT_EQ(LastCursor(), CursorShape::SizeAll);
    control->MouseUp(MouseButtonLeft, plot.left + 20, EventY(plot.bottom + 100), 0, 0);
    model->GetExpressionDensityThreshold(lower, upper);
    EXPECT_FLOAT_EQ(lower, 0);
    EXPECT_FLOAT_EQ(upper, 100.0f * (145 - 29) / 145);
}

TEST_F(DensityControlTest, LabelsReadTheUnsetThresholds)
{
    auto control = MakeControl(0);
    UseWindowCoordinates(framebuffer);
    Draw(*control);
    // Titles first, then lower and upper intensity, lower and upper density.
    EXPECT_EQ(display.Text(0), "Intensity");
    EXPECT_EQ(display.Text(1), "Density");
    EXPECT_EQ(display.Text(2), std::to_string(static_cast<int>(control->GetIntensityMinimum())));
    EXPECT_EQ(display.Text(3), ">300");
    EXPECT_EQ(display.Text(4), "0");
    EXPECT_EQ(display.Text(5), ">0.1");
}

}
