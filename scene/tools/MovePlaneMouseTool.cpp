/*
 * Moves a section plane or a clipping face with the pointer. MouseDown stores the unprojected
 * press point. Each MouseMove turns the change along the dragged axis into a fraction of the
 * space's extent and adds it to the model's position. EndDrag finishes on release or lost capture.
 * BeginSliceDrag or BeginClipDrag must set the space and axis first, and SetRenderer must set the
 * renderer that the moves and the release read.
 */
#include "scene/tools/MovePlaneMouseTool.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "atlas/Image3d.h"
#include "data/BrainExpressionModel.h"
#include "scene/common/GLStateReader.h"
#include "scene/common/SceneRenderer.h"

#include <cmath>

namespace {

// This is the longest press, in the event time units, that still counts as a click.
constexpr unsigned ClickMilliseconds = 500;

bool IsAxis(int axis)
{
    return axis >= 0 && axis <= 2;
}

}

MovePlaneMouseTool::MovePlaneMouseTool(GLStateReader* glState)
    : glState(glState)
{
}

void MovePlaneMouseTool::SetRenderer(SceneRenderer* newRenderer)
{
    renderer = newRenderer;
}

void MovePlaneMouseTool::BeginSliceDrag(AtlasSpace* newSpace, int newAxis)
{
    space = newSpace;
    axis = newAxis;
    sectionMode = true;
}

void MovePlaneMouseTool::BeginClipDrag(AtlasSpace* newSpace, int newAxis, bool newLower)
{
    space = newSpace;
    axis = newAxis;
    lower = newLower;
    sectionMode = false;
    // EndDrag ends this, and it also invalidates the expression layers.
    renderer->GetModel()->SetInteracting(true);
}

float MovePlaneMouseTool::GetPlanePosition()
{
    if (!IsAxis(axis))
        return 0;
    // The model keeps positions as fractions; 0.5 on an axis of 200 voxels is 100.
    return renderer->GetModel()->GetMprPlanePosition(axis) * static_cast<float>(space->GetDimensions()[axis]);
}

bool MovePlaneMouseTool::MouseDown(int, int x, int y, int, int time)
{
    // A view without an inverse leaves the drag without a press point: its
    // moves are ignored.
    if (press.Read(glState) && !press.Unproject(x, y, press.ViewportHeight(), kPressDepth, pressPoint))
        press = PressTransform();
    // The press position is stored so the release can tell a click from a drag.
    if (sectionMode)
        pressPosition = GetPlanePosition();
    pressTime = time;
    return true;
}

bool MovePlaneMouseTool::MouseMove(int x, int y, int, int)
{
    float p[3];
    if (!IsAxis(axis) || !press.Unproject(x, y, press.ViewportHeight(), kPressDepth, p))
        return true;
    unsigned extent = space->GetDimensions()[axis];
    // The tissue volume's x dimension sets the smallest step; with 100 of them, a move under 1/100
    // of the extent is ignored.
    int steps = static_cast<int>(space->GetTissueVolumeDimensions()[0]);
    if (extent == 0 || steps <= 0)
        return true;
    float change = (p[axis] - pressPoint[axis]) / static_cast<float>(extent);
    // An ignored move keeps pressPoint, so small moves add up until they pass the step.
    if (std::fabs(change) < 1.0f / static_cast<float>(steps))
        return true;
    BrainExpressionModel* model = renderer->GetModel();
    if (sectionMode)
        model->SetMprPlanePosition(axis, model->GetMprPlanePosition(axis) + change, true);
    else
        model->SetCuttingPlane(axis, model->GetCuttingPlane(axis, lower) + change, lower, true);
    pressPoint[axis] = p[axis];
    return true;
}

void MovePlaneMouseTool::EndDrag()
{
    BrainExpressionModel* model = renderer->GetModel();
    if (!sectionMode)
    {
        model->SetInteracting(false);
        renderer->InvalidateExpressionLayers();
        return;
    }
    // The seed follows the planes only while all three are shown.
    if (model->IsMprPlaneVisible(0) && model->IsMprPlaneVisible(1) && model->IsMprPlaneVisible(2))
    {
        float seed[3] = {model->GetMprPlanePosition(0), model->GetMprPlanePosition(1), model->GetMprPlanePosition(2)};
        model->SetSeed(seed, space, true);
    }
}

void MovePlaneMouseTool::MouseCaptureLost()
{
    EndDrag();
}

bool MovePlaneMouseTool::MouseUp(int, int x, int y, int, int time)
{
    EndDrag();
    if (!sectionMode)
        return false;
    // Unsigned subtraction keeps the held time right across a wrap of the time counter.
    unsigned held = static_cast<unsigned>(time) - static_cast<unsigned>(pressTime);
    // Any plane movement or a long hold counts as a drag, not a click.
    if (GetPlanePosition() != pressPosition || held > ClickMilliseconds)
        return false;
    HighlightStructureAt(x, y);
    return true;
}

void MovePlaneMouseTool::HighlightStructureAt(int x, int y)
{
    int width = renderer->GetWidth();
    int height = renderer->GetHeight();
    // Window y grows downward and GL rows upward.
    int pixelY = height - y - 1;
    // Outside the window there is no depth to read.
    if (x < 0 || x >= width || pixelY < 0 || pixelY >= height || !IsAxis(axis))
        return;
    float depth = glState->ReadDepth(x, pixelY);
    PressTransform now;
    float p[3];
    if (!now.Read(glState) || !now.Unproject(x, y, height, depth, p))
        return;
    // The hit point is placed onto the dragged plane along its axis.
    p[axis] = GetPlanePosition();
    const float* spacing = space->GetViewVolumeSpacing();
    Image3d* annotation = space->GetAnnotationImage();
    if (!annotation || !annotation->IsLoaded())
        return;
    float value = annotation->SampleAt(p[0] * spacing[0], p[1] * spacing[1], p[2] * spacing[2]);
    const BrainStructure* structure = nullptr;
    // Only values in the unsigned short range name a structure, and annotation id 0 counts as
    // none; otherwise null is highlighted.
    if (value >= 1 && value <= 65535)
    {
        structure = space->GetAtlas()->GetOntology()->GetStructureByAnnotationId(static_cast<unsigned short>(value));
        if (structure->annotationId == 0)
            structure = nullptr;
    }
    renderer->GetModel()->SetHighlightedStructure(structure, true);
}
