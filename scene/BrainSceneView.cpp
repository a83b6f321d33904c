/*
 * A BrainSceneView keeps the renderer and atlas space it was built with. It answers geometry and
 * visibility from stored fields and forwards model lookup and redraw to its renderer. The
 * viewport, transform, clip-plane and drawing members leave all state as it was, so nothing here
 * changes the stored x, y, width, height or visible values.
 */
#include "scene/BrainSceneView.h"

// Both pointers are stored without checks. GetModel and Redraw dereference renderer, so it must
// not be null.
BrainSceneView::BrainSceneView(BrainSceneRenderer* renderer, AtlasSpace* space) : renderer(renderer), space(space)
{
}

BrainSceneView::~BrainSceneView() = default;

AtlasSpace* BrainSceneView::GetAtlasSpace()
{
    return space;
}

BrainSceneRenderer* BrainSceneView::GetRenderer()
{
    return renderer;
}

BrainExpressionModel* BrainSceneView::GetModel()
{
    return renderer->GetExpressionModel();
}

void BrainSceneView::Redraw()
{
    renderer->Redraw();
}

bool BrainSceneView::IsVisible()
{
    return visible;
}

int BrainSceneView::GetX()
{
    return x;
}

int BrainSceneView::GetY()
{
    return y;
}

int BrainSceneView::GetWidth()
{
    return width;
}

int BrainSceneView::GetHeight()
{
    return height;
}

void BrainSceneView::Render()
{
}

void BrainSceneView::SetViewport(int x, int y, int width, int height)
{
}

void BrainSceneView::ApplyViewport()
{
}

void BrainSceneView::ApplyModelTransform()
{
}

void BrainSceneView::SetVisible(bool visible)
{
}

void BrainSceneView::SetClipPlanes(bool on)
{
}

void BrainSceneView::DrawOverlay()
{
}

void BrainSceneView::GetLabelPosition(int* x, int* y)
{
}

void BrainSceneView::SetupProjection(int width, int height)
{
}

void BrainSceneView::DrawExpressionLayers()
{
}

void BrainSceneView::DrawSceneCompass()
{
}

void BrainSceneView::CreateFixedLayers()
{
}

bool BrainSceneView::IsPseudoStructurePresent(int id)
{
    return false;
}

bool BrainSceneView::IsPseudoStructureShown(int id)
{
    return false;
}

