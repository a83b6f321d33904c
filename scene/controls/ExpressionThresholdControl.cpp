/*
 * Draws the density-intensity threshold plot in the window's lower right corner, and turns drags
 * on its rectangle into the model's level and density thresholds. The plot geometry is rebuilt
 * from the renderer's width on each call, so it follows resizes. Thresholds are read from the
 * model each time rather than kept here. The dot image is rebuilt when the gene colour mode
 * changes, and its colour strip is repainted on every Draw. PartUnder with keepGrab stores the
 * grab offset that DragTo later uses for a move.
 */
#include "scene/controls/ExpressionThresholdControl.h"

#include "core/ToolCursor.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"
#include "gl/GLBeginEndScope.h"
#include "gl/GLDisplay.h"
#include "scene/common/OutlineRectangle.h"
#include "scene/common/PixelCentreShift.h"
#include "scene/common/SceneRenderer.h"

#include <GL/glew.h>

#include <random>

namespace {

ExpressionThresholdControl::RandomDraw OwnRandomDraw()
{
    // The generator is seeded once and shared by every copy of the lambda, so each call advances
    // one sequence.
    auto generator = std::make_shared<std::mt19937>(std::random_device{}());
    return [generator] { return std::uniform_real_distribution<double>(0.0, 1.0)(*generator); };
}

void Line(int x0, int y0, int x1, int y1)
{
    glVertex2i(x0, y0);
    glVertex2i(x1, y1);
}

void Triangle(int x0, int y0, int x1, int y1, int x2, int y2)
{
    glVertex2i(x0, y0);
    glVertex2i(x1, y1);
    glVertex2i(x2, y2);
}

}

ExpressionThresholdControl::ExpressionThresholdControl(SceneRenderer* renderer, GeneExpression* dataSet, RandomDraw draw)
    : OverlayDragControl(renderer), dataSet(dataSet), draw(draw ? std::move(draw) : OwnRandomDraw())
{
    GLDisplay* display = renderer->GetDisplay();
    intensityTitle = display->CreateTextBox(DensityPlot::Size, 1, true, 1);
    densityTitle = display->CreateTextBox(DensityPlot::Size, 1, true, 1);
    intensityTitle->SetText("Intensity");
    densityTitle->SetText("Density");
    lowerIntensityLabel = display->CreateTextBox(50, 1, true, 2);
    upperIntensityLabel = display->CreateTextBox(50, 1, true, 2);
    lowerDensityLabel = display->CreateTextBox(50, 1, true, 0);
    upperDensityLabel = display->CreateTextBox(50, 1, true, 2);
    // The axis runs from the colour map's lower end up to the top of the data set's display range.
    intensityMinimum = IntensityMinimum(GetModel()->GetGeneColorModeInfo());
    intensityMaximum = dataSet->displayRange.second;
}

int ExpressionThresholdControl::GetWidth()
{
    // The extra width is the intensity title's line height, since that title is drawn rotated
    // beside the plot.
    return intensityTitle->GetLineHeight() + DensityPlot::Size;
}

int ExpressionThresholdControl::GetHeight()
{
    return densityTitle->GetLineHeight() + DensityPlot::Size;
}

DensityPlot ExpressionThresholdControl::GetPlot()
{
    // Rebuilt on each call from the current width and intensityMinimum.
    return DensityPlot::Place(GetRenderer()->GetWidth(), densityTitle->GetLineHeight(), intensityMinimum, intensityMaximum);
}

DensityPlot::Thresholds ExpressionThresholdControl::ReadThresholds()
{
    DensityPlot::Thresholds thresholds;
    GetModel()->GetExpressionLevelThreshold(thresholds.intensityLower, thresholds.intensityUpper);
    GetModel()->GetExpressionDensityThreshold(thresholds.densityLower, thresholds.densityUpper);
    return thresholds;
}

void ExpressionThresholdControl::RebuildPlotImageIfNeeded()
{
    const int colourMode = GetModel()->GetGeneColorMode();
    // Rebuilt only the first time (width is 0 before Create) or when the colour mode changes.
    // Otherwise the randomly shared dot pixels stay the same between frames.
    if (colourMode == cachedColourMode && plotImage->width != 0)
        return;
    plotImage->Create(DensityPlot::Size, DensityPlot::Size, GL_BGRA, GL_LINEAR);
    cachedColourMode = colourMode;
    // Refreshed before GetPlot, so dot rows use the new colour map's axis.
    intensityMinimum = IntensityMinimum(GetModel()->GetGeneColorModeInfo());
    // Only the expressors of the data set's first space are plotted.
    if (const std::vector<ExpressorGroup>* groups = dataSet->GetExpressorGroups(dataSet->GetSpace(0)))
        DrawExpressorDots(*groups, GetPlot(), draw, plotImage->pixels.data());
    plotImage->SetModified();
}

void ExpressionThresholdControl::RefreshColourStrip()
{
    const Colormap* colourMap = GetModel()->GetGeneColorModeInfo();
    if (!colourMap)
        return;
    PaintIntensityStrip(GetPlot(), GetModel()->GetExpressionWindow(), *colourMap, plotImage->pixels.data());
    plotImage->SetModified();
}

void ExpressionThresholdControl::Draw()
{
    RebuildPlotImageIfNeeded();
    // Repainted every frame, because the expression window can change without a change of colour
    // mode.
    RefreshColourStrip();
    const int W = GetRenderer()->GetWidth();
    const DensityPlot plot = GetPlot();
    const DensityPlot::Rectangle rectangle = plot.RectangleOf(ReadThresholds());

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    {
        PixelCentreShift shift;
        glColor4f(0.1f, 0.1f, 0.1f, 0.75f);
        // A dark backdrop 30 pixels wider than the control and 20 pixels taller, covering the
        // labels too.
        glRecti(W - GetWidth() - 30, 0, W, GetHeight() + 20);
        glColor4f(0.2f, 0.2f, 0.2f, 0.25f);
        glRecti(rectangle.xLow, rectangle.yLow, rectangle.xHigh, rectangle.yHigh);
    }
    // Images and text unshifted: a texel lands on its pixel, not blurred
    // into the next one by the linear filter.
    plotImage->Draw(W - 155, plot.bottom);
    densityTitle->Draw(W - 155, 3);
    DrawLabels(plot, rectangle);

    {
        PixelCentreShift shift;
        glColor3f(1, 1, 1);
        OutlineRectangle(rectangle.xLow, rectangle.yLow, rectangle.xHigh, rectangle.yHigh);
    }
    glPushMatrix();
    // Rotated a quarter turn so the intensity title reads upwards, 7 pixels left of the image.
    glTranslatef(static_cast<float>(W - 162), static_cast<float>(plot.bottom), 0);
    glRotatef(90, 0, 0, 1);
    intensityTitle->Draw(0, 0);
    glPopMatrix();
}

void ExpressionThresholdControl::DrawLabels(const DensityPlot& plot, const DensityPlot::Rectangle& rectangle)
{
    const int W = GetRenderer()->GetWidth();
    const DensityPlot::Thresholds thresholds = ReadThresholds();
    lowerIntensityLabel->SetText(plot.LowerIntensityLabel(thresholds.intensityLower));
    upperIntensityLabel->SetText(plot.UpperIntensityLabel(thresholds.intensityUpper));
    lowerDensityLabel->SetText(DensityPlot::LowerDensityLabel(thresholds.densityLower));
    upperDensityLabel->SetText(DensityPlot::UpperDensityLabel(thresholds.densityUpper));

    const int Ld = densityTitle->GetLineHeight();
    // Leaves a 50-pixel label and a 7-pixel gap to the left of the image.
    const int intensityLabelX = W - DensityPlot::Size - 5 - 50 - 7;
    lowerIntensityLabel->Draw(intensityLabelX, plot.bottom);
    upperIntensityLabel->Draw(intensityLabelX, plot.bottom + DensityPlot::Size - upperIntensityLabel->GetHeight());
    lowerDensityLabel->Draw(W - DensityPlot::Size - 5 + 4, 3);
    upperDensityLabel->Draw(W - 50 - 5, 3);

    // Leaders from each label to the handle it names.
    const int axisX = W - 156;
    const int lowerLabelY = Ld + lowerIntensityLabel->GetHeight() / 2 + 7;
    const int upperLabelY = Ld - upperIntensityLabel->GetHeight() / 2 + 157;
    const int lowerDensityX = W - DensityPlot::Size - 5 + lowerDensityLabel->GetTextWidth() / 2 + 4;
    const int upperDensityX = W - 5 - upperDensityLabel->GetTextWidth() / 2;
    const int lowerLeaderY = lowerDensityLabel->GetLineHeight() + 7;
    const int upperLeaderY = upperDensityLabel->GetLineHeight() + 7;
    PixelCentreShift shift;
    glColor3f(0.5f, 0.5f, 0.5f);
    {
        GLBeginEndScope lines(GL_LINES);
        // Each leader runs across from the label to the axis at W - 156, then along the axis to
        // the edge of the rectangle.
        Line(W - 161, lowerLabelY, axisX, lowerLabelY);
        Line(axisX, lowerLabelY, axisX, rectangle.yLow);
        Line(W - 161, upperLabelY, axisX, upperLabelY);
        Line(axisX, upperLabelY, axisX, rectangle.yHigh);
        Line(lowerDensityX, lowerDensityLabel->GetLineHeight() + 1, lowerDensityX, lowerLeaderY);
        Line(lowerDensityX, lowerLeaderY, rectangle.xLow, lowerLeaderY);
        Line(upperDensityX, upperDensityLabel->GetLineHeight() + 1, upperDensityX, upperLeaderY);
        Line(upperDensityX, upperLeaderY, rectangle.xHigh, upperLeaderY);
    }
    glColor3f(1, 1, 0);
    GLBeginEndScope triangles(GL_TRIANGLES);
    // Yellow arrowheads point from the label side at each intensity handle, and down at each
    // density handle.
    for (int y : {rectangle.yLow, rectangle.yHigh})
        Triangle(axisX, y, W - 161, y - 5, W - 161, y + 5);
    Triangle(rectangle.xLow, lowerLeaderY, rectangle.xLow - 5, lowerLeaderY - 5, rectangle.xLow + 5, lowerLeaderY - 5);
    Triangle(rectangle.xHigh, upperLeaderY, rectangle.xHigh - 5, upperLeaderY - 5, rectangle.xHigh + 5, upperLeaderY - 5);
}

bool ExpressionThresholdControl::Contains(int x, int windowY)
{
    return GetPlot().Contains(x, windowY);
}

int ExpressionThresholdControl::PartUnder(int x, int windowY, bool keepGrab)
{
    const DensityPlot plot = GetPlot();
    // The grab offset is written only when keepGrab is set, so hover tests leave a drag's grab
    // offset untouched.
    return plot.PartAt(x, windowY, plot.RectangleOf(ReadThresholds()), keepGrab ? &grabX : nullptr,
                       keepGrab ? &grabY : nullptr);
}

int ExpressionThresholdControl::CursorOf(int part)
{
    switch (part) {
    // Opposite corners share a diagonal cursor.
    case DensityPlot::LowerRightCorner:
    case DensityPlot::UpperLeftCorner:
        return NorthWestSouthEastCursor;
    case DensityPlot::LowerLeftCorner:
    case DensityPlot::UpperRightCorner:
        return NorthEastSouthWestCursor;
    case DensityPlot::LowerEdge:
    case DensityPlot::UpperEdge:
        return NorthSouthCursor;
    case DensityPlot::RightEdge:
    case DensityPlot::LeftEdge:
        return WestEastCursor;
    case DensityPlot::Inside:
        return SizeAllCursor;
    default:
        return ArrowCursor;
    }
}

void ExpressionThresholdControl::DragTo(int part, int x, int windowY)
{
    const DensityPlot plot = GetPlot();
    const DensityPlot::Thresholds current = ReadThresholds();
    // Each step starts from the rectangle of the model's current thresholds, and a move uses the
    // grab offset stored at the press.
    const DensityPlot::Rectangle moved =
        plot.Drag(static_cast<DensityPlot::Part>(part), x, windowY, grabX, grabY, plot.RectangleOf(current));
    // Intensities stay as they are when the intensity range has no width.
    const DensityPlot::Thresholds thresholds = plot.ThresholdsOf(moved, current);
    BrainExpressionModel* model = GetModel();
    // Both pairs are set with notification on every drag step.
    model->SetExpressionLevelThreshold(thresholds.intensityLower, thresholds.intensityUpper, true);
    model->SetExpressionDensityThreshold(thresholds.densityLower, thresholds.densityUpper, true);
}
