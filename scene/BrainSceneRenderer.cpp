/*
 * Holds the objects a brain scene renderer works with and hands them out to callers. The model,
 * display, tab renderer and search controller come from the caller as pointers, while the
 * trackball and move-plane tool are members built along with the renderer.
 */
#include "scene/BrainSceneRenderer.h"

#include "gl/GLDisplay.h"
#include "scene/BrainSceneView.h"
#include "scene/GLStateReader.h"
#include "scene/TiledImage.h"

BrainSceneRenderer::BrainSceneRenderer(GLDisplay* display, BrainExpressionModel* model, TabControlRenderer* tabs,
                                       SearchController* controller)
    : model(model), display(display), tabs(tabs), searchController(controller),
      movePlaneTool(CurrentContextStateReader()), trackball(nullptr)
{
}

BrainSceneRenderer::~BrainSceneRenderer() = default;

BrainExpressionModel* BrainSceneRenderer::GetModel()
{
    return model;
}

// Returns the same pointer as GetModel.
BrainExpressionModel* BrainSceneRenderer::GetExpressionModel()
{
    return model;
}

GLDisplay* BrainSceneRenderer::GetDisplay()
{
    return display;
}

// Forwards to the display given to the constructor, which must not be null.
void BrainSceneRenderer::Redraw()
{
    display->Redraw();
}

Trackball* BrainSceneRenderer::GetTrackball()
{
    // The address of the renderer's own trackball member, valid for as long as the renderer is.
    return &trackball;
}

TiledImage* BrainSceneRenderer::GetTiledImage()
{
    // sectionImage is not set by the constructor, so this can be null and callers must check it.
    return sectionImage.get();
}

SearchController* BrainSceneRenderer::GetSearchController()
{
    return searchController;
}

int BrainSceneRenderer::GetWidth()
{
    return width;
}

int BrainSceneRenderer::GetHeight()
{
    return height;
}

void BrainSceneRenderer::SetErrorReporter(ErrorReporter reporter)
{
    errorReporter = std::move(reporter);
}

void BrainSceneRenderer::Initialize()
{
}

void BrainSceneRenderer::Render()
{
}

void BrainSceneRenderer::Resize(int width, int height)
{
}

void BrainSceneRenderer::SetActive(bool active)
{
}

void BrainSceneRenderer::LayoutViews()
{
}

void BrainSceneRenderer::PositionLights()
{
}

void BrainSceneRenderer::SetAnimating(bool on)
{
}

void BrainSceneRenderer::InvalidateExpressionLayers()
{
}

void BrainSceneRenderer::AddDataSet(GeneExpression* dataSet)
{
}

void BrainSceneRenderer::RemoveDataSet(GeneExpression* dataSet)
{
}

void BrainSceneRenderer::DrawCompass()
{
}

void BrainSceneRenderer::DrawOverlays()
{
}

void BrainSceneRenderer::SyncTrackballFromModel()
{
}

void BrainSceneRenderer::SyncCurrentDataSet()
{
}

ExpressionThresholdControl* BrainSceneRenderer::GetThresholdControl()
{
    // {} is a null pointer here, and GetLevelThresholdControl and GetVolumeThresholdControl return
    // null in the same way.
    return {};
}

ExpressionLevelThresholdControl* BrainSceneRenderer::GetLevelThresholdControl()
{
    return {};
}

VolumeThresholdControl* BrainSceneRenderer::GetVolumeThresholdControl()
{
    return {};
}

void BrainSceneRenderer::UpdateVolumeColormap()
{
}

void BrainSceneRenderer::UpdateThresholdControls()
{
}

bool BrainSceneRenderer::ShowsSeedLayer()
{
    return false;
}

void BrainSceneRenderer::RefreshViews()
{
}

void BrainSceneRenderer::OnModelChanged(int event, BrainExpressionModel* model, int param)
{
}

void BrainSceneRenderer::TimerTick()
{
}

void BrainSceneRenderer::PreferenceChanged(int preferenceId)
{
}

void BrainSceneRenderer::ReportError(const std::string& text)
{
}

void BrainSceneRenderer::HandleModelEvent(int event, int param)
{
}

void BrainSceneRenderer::BuildCompassList()
{
}

