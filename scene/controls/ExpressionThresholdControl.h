#pragma once

#include "gl/GLTextBox.h"
#include "gl/GLTexture.h"
#include "scene/controls/DensityPlot.h"
#include "scene/controls/OverlayDragControl.h"

#include <functional>
#include <memory>

class GeneExpression;
class SceneRenderer;

// The density-intensity plot of a gene-expression data set in the lower
// right corner of the 3-D view: a dot per sampled point in its structure's
// colour, the gene colour map along the intensity axis, and a rectangle of
// the model's intensity and density thresholds whose edges, corners and
// inside drag both thresholds at once.
class ExpressionThresholdControl : public OverlayDragControl
{
public:
    // A uniform draw in [0, 1] that decides who keeps a shared pixel.
    using RandomDraw = std::function<double()>;

    // Without a draw, a generator of its own.
    ExpressionThresholdControl(SceneRenderer* renderer, GeneExpression* dataSet, RandomDraw draw = {});
    ExpressionThresholdControl(const ExpressionThresholdControl&) = delete;
    ExpressionThresholdControl& operator=(const ExpressionThresholdControl&) = delete;

    // Needs the display's context current.
    virtual void Draw();
    virtual int GetWidth();
    virtual int GetHeight();

    // Where the plot stands now, from the display's size.
    DensityPlot GetPlot();
    float GetIntensityMinimum() const { return intensityMinimum; }
    float GetIntensityMaximum() const { return intensityMaximum; }
    // The plot image as last built: for tests and for the draw.
    const GLTexture& GetPlotImage() const { return *plotImage; }

protected:
    bool Contains(int x, int windowY) override;
    int PartUnder(int x, int windowY, bool keepGrab) override;
    int CursorOf(int part) override;
    void DragTo(int part, int x, int windowY) override;

private:
    DensityPlot::Thresholds ReadThresholds();
    void RebuildPlotImageIfNeeded();
    void RefreshColourStrip();
    void DrawLabels(const DensityPlot& plot, const DensityPlot::Rectangle& rectangle);

    GeneExpression* dataSet;
    RandomDraw draw;
    int cachedColourMode = -1;
    std::shared_ptr<GLTexture> plotImage = std::make_shared<GLTexture>();
    std::shared_ptr<GLTextBox> intensityTitle;
    std::shared_ptr<GLTextBox> densityTitle;
    std::shared_ptr<GLTextBox> lowerIntensityLabel;
    std::shared_ptr<GLTextBox> upperIntensityLabel;
    std::shared_ptr<GLTextBox> lowerDensityLabel;
    std::shared_ptr<GLTextBox> upperDensityLabel;
    int grabX = 0;
    int grabY = 0;
    float intensityMinimum = 0;
    float intensityMaximum = 0;
};
