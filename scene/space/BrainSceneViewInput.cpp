/*
 * Routes mouse input for one scene view. A press on the zoom or close button is tracked until
 * release, the button band is shown while the pointer is near it, and other events go to the
 * active structure control. Pan turns a pixel drag into a shift of the model origin, using the
 * inverse trackball rotation. Pick casts a ray through the pressed pixel and handles the first
 * match among connectivity experiments, sample points, the probe tool, the data-set volume depth,
 * and the nearest box face, slice, sample or structure mesh. Every handler flips y to count rows
 * from the bottom.
 */
#include "scene/space/BrainSceneView.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/PseudoStructureIds.h"
#include "atlas/SamplePoint.h"
#include "core/MatrixMath.h"
#include "core/VectorMath.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"
#include "data/SearchController.h"
#include "scene/common/GLStateReader.h"
#include "scene/controls/ExpressionStructureControl.h"
#include "scene/layers/BrainMeshSet.h"
#include "scene/layers/CuttingPlaneRenderer.h"
#include "scene/layers/ExpressionRenderer.h"
#include "scene/layers/MPRRenderer.h"
#include "scene/layers/PointSetRenderer.h"
#include "scene/space/PickDecision.h"
#include "scene/space/ViewExtent.h"
#include "scene/tools/MovePlaneMouseTool.h"
#include "scene/tools/ProbeMouseTool.h"
#include "scene/volumes/VolumeLayers.h"

#include <boost/format.hpp>

#include <GL/glew.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <exception>
#include <string>

namespace {

// The project whose grid service shows the experiments of injection sites
// and sample points.
constexpr const char* kConnectivityProject = "0378";

// Half the buttons' band above and below them, in pixels.
constexpr int kButtonBandMargin = 12;

// Turns a voxel position into fractions of the volume's size: x 50 in a dimension of 200 gives
// 0.25. Pick hands these fractions to the model as picked points and seeds.
void DivideByDimensions(const float point[3], const unsigned dimensions[3], float out[3])
{
    for (int axis = 0; axis < 3; ++axis)
        out[axis] = point[axis] / static_cast<float>(dimensions[axis]);
}

}

// The zoom button is tested before the close button, so zoom wins where their bounds overlap. A
// press on a button is remembered until MouseUp and consumes the event. Other presses go to the
// active structure control, and they count as unhandled when there is none.
bool BrainSceneView::MouseDown(int button, int x, int y, int modifiers, int time)
{
    // Window rows count from the top and buttons from the bottom: with a height of 400, y 0
    // becomes 399.
    const int upY = renderer->GetHeight() - (y + 1);
    GLTextureButton* hit = zoomButton.IsHit(x, upY) ? &zoomButton : closeButton.IsHit(x, upY) ? &closeButton : nullptr;
    if (hit) {
        pressedButton = hit;
        hit->SetPressed(true);
        renderer->Redraw();
        return true;
    }
    return activeStructureControl && activeStructureControl->MouseDown(button, x, upY, modifiers, time);
}

bool BrainSceneView::MouseUp(int button, int x, int y, int modifiers, int time)
{
    const int upY = renderer->GetHeight() - (y + 1);
    // A button acts only if the release is still over it, so dragging off a pressed button cancels
    // it.
    if (pressedButton == &zoomButton) {
        zoomButton.SetPressed(false);
        if (zoomButton.IsHit(x, upY))
            renderer->ShowOnlyView(this);
    } else if (pressedButton == &closeButton) {
        closeButton.SetPressed(false);
        if (closeButton.IsHit(x, upY)) {
            // The view is hidden first so that the renderer's visible count no longer includes it.
            SetVisible(false);
            // Closing the last view shows them all again.
            if (renderer->GetVisibleViewCount() > 0)
                renderer->LayoutViews();
            else
                renderer->ShowOnlyView(nullptr);
        }
    }
    // Cleared before forwarding, so every press ends with this release. The structure control gets
    // every release, even one that ends a button press, and the event is always reported as
    // handled.
    pressedButton = nullptr;
    if (activeStructureControl)
        activeStructureControl->MouseUp(button, x, upY, modifiers, time);
    return true;
}

bool BrainSceneView::MouseMove(int x, int y, int modifiers, int time)
{
    const int upY = renderer->GetHeight() - y - 1;
    // While a button is held, a move only updates its pressed look as the pointer enters or leaves
    // it.
    if (pressedButton)
        return pressedButton->SetPressed(pressedButton->IsHit(x, upY));
    const int bandBottom = closeButton.GetY() - kButtonBandMargin;
    // The band reaches kButtonBandMargin pixels past the close button on each side. A button at y
    // 300 that is 20 high gives a bottom of 288, so rows 289 to 331 are in the band.
    const bool inBand = upY > bandBottom && upY < bandBottom + closeButton.GetHeight() + 2 * kButtonBandMargin;
    // Only a change of band state notifies the renderer and redraws the view, with or without its
    // buttons.
    if (inBand != buttonsShown) {
        renderer->NotifyMouseLeave();
        buttonsShown = inBand;
        renderer->Redraw();
        return true;
    }
    return activeStructureControl && activeStructureControl->MouseMove(x, upY, modifiers, time);
}

bool BrainSceneView::MouseLeave(int)
{
    // Reports the leave as handled only when the buttons were shown and must now be hidden.
    if (!buttonsShown)
        return false;
    buttonsShown = false;
    renderer->Redraw();
    return true;
}

void BrainSceneView::MouseCaptureLost()
{
}

void BrainSceneView::Pan(int dx, int dy)
{
    // A view of no size has no scale to turn pixels into model units.
    if (width <= 0 || height <= 0)
        return;
    BrainExpressionModel* model = GetModel();
    const float extent = static_cast<float>(GetViewExtent(width, height).horizontal);
    // Pixels per model unit are the width over the horizontal extent, times twice the zoom
    // percentage. A width of 800, an extent of 400 and a zoom of 100 give 2 × 2 = 4.
    const float pixelsPerUnit = static_cast<float>(width) / extent * (model->GetZoom() * 2 / 100);
    // Zero, negative, NaN and infinite scales leave the origin alone, so the divisions below stay
    // finite.
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit))
        return;

    Matrix4 rotation;
    std::copy_n(renderer->GetTrackball()->GetMatrix(), 16, rotation.m);
    Matrix4 inverse;
    // A rotation that cannot be inverted leaves the origin unchanged.
    if (!InvertMatrix(rotation, &inverse))
        return;
    const float unitX[4] = {1, 0, 0, 1};
    const float unitY[4] = {0, 1, 0, 1};
    const float unitZ[4] = {0, 0, 1, 1};
    float ax[4], ay[4], az[4];
    TransformVector4(inverse, unitX, ax);
    TransformVector4(inverse, unitY, ay);
    TransformVector4(inverse, unitZ, az);

    const float mx = static_cast<float>(dx) / pixelsPerUnit;
    const float my = static_cast<float>(dy) / pixelsPerUnit;
    const float* origin = model->GetOrigin();
    // Each model axis moves by the drag in model units, weighted by the first two components of
    // that axis's unit vector after the inverse rotation.
    const float moved[3] = {origin[0] + ax[0] * mx + ax[1] * my, origin[1] + ay[0] * mx + ay[1] * my,
                            origin[2] + az[0] * mx + az[1] * my};
    model->SetOrigin(moved, false);
}

MouseListener* BrainSceneView::Pick(int x, int y, bool centre, MovePlaneMouseTool* planeTool)
{
    BrainExpressionModel* model = GetModel();
    const float upY = static_cast<float>(renderer->GetHeight() - y) - 1.0f;
    const float pixelX = static_cast<float>(x);

    // The view's viewport and model transform stay applied only long enough to read the matrices,
    // and then the stack is restored.
    ApplyViewport();
    glPushMatrix();
    ApplyModelTransform();
    const GLViewState state = CurrentContextStateReader()->ReadViewState();
    glPopMatrix();
    Matrix4 toModel;
    MultiplyMatrix(state.modelView, state.projection, &toModel);
    // The inverse of model-view times projection maps window points back into model space. If it
    // cannot be inverted, the pick ends with no tool.
    if (!InvertMatrix(toModel, &toModel))
        return nullptr;
    const int viewport[4] = {this->x, this->y, width, height};
    Vector3 origin;
    Vector3 farPoint;
    // Unprojecting the pixel at two window depths gives two points on its ray. Their normalised
    // difference is the ray direction, and every layer reports its hit as a distance along that
    // ray, so hits can be compared.
    if (!Unproject(pixelX, upY, -1, toModel, viewport, &origin.x, &origin.y, &origin.z) ||
        !Unproject(pixelX, upY, 0, toModel, viewport, &farPoint.x, &farPoint.y, &farPoint.z))
        return nullptr;
    Vector3 direction;
    Subtract(farPoint, origin, &direction);
    Normalize(&direction);

    PickHits hits;
    if (slices)
        hits.slice = slices->Pick(origin, direction, &hits.sliceAxis);
    if (clippingBox)
        hits.box = clippingBox->Pick(origin, direction, &hits.boxFace);

    const unsigned* dimensions = space->GetDimensions();
    const bool boxShown = model->AreCuttingPlanesVisible();
    int sampleId = 0;
    GeneExpression* sampleDataSet = nullptr;
    // Samples, connectivity targets and the probe tool can be picked only while the cutting-plane
    // box is hidden.
    if (!boxShown) {
        for (auto& [dataSet, layer] : expressionLayers) {
            GeneExpression* layerDataSet = layer->GetDataSet();
            if (!layerDataSet || !layerDataSet->visible)
                continue;
            int id = 0;
            const float t = layer->Pick(origin, direction, &id);
            // Keeps the nearest sample over all visible data-set layers; on a tie the first layer
            // found keeps it.
            if (t < hits.sample) {
                hits.sample = t;
                sampleId = id;
                sampleDataSet = dataSet;
            }
        }

        // The atlas may lack the addresses of the connectivity project: then
        // the press does nothing more.
        try {
            InjectionSite site;
            // An injection site with an experiment id and a non-empty path makes the last point of
            // the path the picked point. It then fetches that experiment from the grid service,
            // and the press ends there.
            if (projectionMap && projectionMap->PickInjectionSite(origin, direction, &site) &&
                site.experimentId != 0 && !site.path.empty()) {
                const std::string& url = space->GetAtlas()->GetGridUrl(kConnectivityProject);
                if (!url.empty()) {
                    const Vector3& last = site.path.back();
                    const float point[3] = {last.x, last.y, last.z};
                    float picked[3];
                    DivideByDimensions(point, dimensions, picked);
                    model->SetPickedPoint(picked);
                    // The grid URL is a boost::format string filled with the experiment id and
                    // then "visualize". A format that takes a different number of arguments
                    // throws, and the catch below ends the pick.
                    const std::string address = (boost::format(url) % site.experimentId % "visualize").str();
                    renderer->GetSearchController()->FetchDataSet(address.c_str(), nullptr);
                    return nullptr;
                }
            }
            const SamplePoint* samplePoint = nullptr;
            // Hitting a sample point always ends the pick. The point is marked and its structure
            // highlighted only when the grid URL is known.
            if (pointSet && pointSet->Pick(origin, direction, &samplePoint) < FLT_MAX && samplePoint) {
                const std::string& url = space->GetAtlas()->GetGridUrl(kConnectivityProject);
                if (!url.empty()) {
                    const float point[3] = {samplePoint->x, samplePoint->y, samplePoint->z};
                    float picked[3];
                    DivideByDimensions(point, dimensions, picked);
                    model->SetPickedPoint(picked);
                    model->SetHighlightedStructure(samplePoint->structure, true);
                }
                return nullptr;
            }
        } catch (const std::exception&) {
            return nullptr;
        }

        // The probe tool takes the drag only when it is nearer than every sample and the view has
        // something to probe.
        if (probeTool && HasProbeTarget() && probeTool->Pick(origin, direction) < hits.sample)
            return probeTool.get();
    }
    // A sample id of zero means that no sample was hit.
    hits.sampleFound = sampleId != 0 && sampleDataSet;

    const BrainStructure* structure = nullptr;
    // Display style 1 marks meshes as translucent, so ChoosePickTarget lets samples behind them
    // win.
    hits.translucent = model->GetMeshDisplayStyle() == 1;
    if (auto* meshSet = dynamic_cast<BrainMeshSet*>(space->GetMeshSet())) {
        float ranges[3][2];
        for (int axis = 0; axis < 3; ++axis) {
            const float dimension = static_cast<float>(dimensions[axis]);
            // Cutting planes are stored as fractions per axis and become voxel ranges here: 0.25
            // of 200 gives 50. The mesh pick takes these ranges in z, x, y order.
            ranges[axis][0] = model->GetCuttingPlane(axis, true) * dimension;
            ranges[axis][1] = model->GetCuttingPlane(axis, false) * dimension;
        }
        const BrainStructure* meshHit = nullptr;
        const float t = meshSet->Pick(model->GetAtlasStructures(), hits.translucent, origin, direction, ranges[2],
                                      ranges[0], ranges[1], &meshHit);
        if (t < FLT_MAX) {
            hits.mesh = t;
            structure = meshHit;
        }
    }
    hits.structureFound = structure != nullptr;

    if (dataSetVolume && !boxShown) {
        ApplyViewport();
        glPushMatrix();
        ApplyModelTransform();
        const int pixelY = static_cast<int>(std::trunc(upY));
        const float volumeDepth = dataSetVolume->PickDepth(x, pixelY);
        // The seed layer counts only while its overlay is shown. Otherwise its depth is 1, which
        // never beats a real hit in the minimum below.
        const float seedDepth = seedLayer && IsPseudoStructureShown(kSeedOverlayStructureId)
                                    ? seedLayer->PickDepth(x, pixelY)
                                    : 1.0f;
        glPopMatrix();
        // The depth buffer holds window depths: the hit point they stand for
        // is compared by its distance along the ray, like every other hit.
        const float depth = std::min(volumeDepth, seedDepth);
        // Depths of exactly 0 or 1 are treated as no volume hit.
        if (depth > 0 && depth < 1) {
            Vector3 point;
            // Failing to unproject the hit depth ends the pick with no tool.
            if (!Unproject(pixelX, upY, depth, toModel, viewport, &point.x, &point.y, &point.z))
                return nullptr;
            Vector3 along;
            Subtract(point, origin, &along);
            const float position[3] = {point.x, point.y, point.z};
            // The volume wins only when its hit is nearer than any sample and mesh and lies
            // strictly inside the voxel bounds. It then sets the seed in fractions and consumes
            // the press.
            if (IsVolumeHitNearest(depth, Dot(along, direction), hits) && IsInsideVolume(position, dimensions)) {
                float seed[3];
                DivideByDimensions(position, dimensions, seed);
                model->SetSeed(seed, space, true);
                return nullptr;
            }
        }
    }

    switch (ChoosePickTarget(hits)) {
    case PickTarget::BoxFace:
        // Box faces 0 to 5 give the axis modulo 3, and faces below 3 pass true: face 4 is axis 1
        // with false.
        planeTool->BeginClipDrag(space, hits.boxFace % 3, hits.boxFace < 3);
        return planeTool;
    case PickTarget::Slice:
        planeTool->BeginSliceDrag(space, hits.sliceAxis);
        return planeTool;
    case PickTarget::Sample:
        // The probe is set to the expressor with the hit sample's id in that data set.
        model->SetProbe(sampleDataSet, space, sampleDataSet->FindExpressor(sampleId, space), true);
        return nullptr;
    case PickTarget::Structure:
        // Picking a structure clears the probe before highlighting the structure, and centres on
        // it only when centre is set.
        model->SetProbe(nullptr, nullptr, nullptr, true);
        model->SetHighlightedStructure(structure, true);
        if (centre)
            renderer->CenterOnStructure(const_cast<BrainStructure*>(structure), false, space);
        return nullptr;
    case PickTarget::Nothing:
        break;
    }
    // Reached only when nothing was picked: the renderer's section image is reset.
    renderer->ResetSectionImage();
    return nullptr;
}
