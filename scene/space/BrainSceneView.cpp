/*
 * Builds and draws the scene of one atlas space inside its part of the shared window. Construction
 * makes the fixed layers and then one expression layer for each of the model's genes. Each Render
 * sets the viewport and projection, places lights, applies the model transform, draws the compass,
 * box and slices unclipped, then the clipped expression layers, point set, projection map and
 * meshes, and finally volumes and the window-space overlay. Until SetViewport gives a size, Render
 * draws nothing. ClippedPass and PushedMatrix restore GL state even when a layer throws.
 */
#include "scene/space/BrainSceneView.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "atlas/PseudoStructureIds.h"
#include "core/UserPreferences.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"
#include "gl/GLDisplay.h"
#include "gl/GLTextBox.h"
#include "scene/common/GLStateReader.h"
#include "scene/controls/ExpressionStructureControl.h"
#include "scene/controls/IconTextures.h"
#include "scene/layers/BrainMeshSet.h"
#include "scene/layers/ClipPlaneEquations.h"
#include "scene/layers/ColoredMeshExpressionRenderer.h"
#include "scene/layers/CuttingPlaneRenderer.h"
#include "scene/layers/ExpressionRenderer.h"
#include "scene/layers/LayerJitter.h"
#include "scene/layers/MPRRenderer.h"
#include "scene/layers/PointSetRenderer.h"
#include "scene/space/CompassGlyph.h"
#include "scene/space/ViewButtonLayout.h"
#include "scene/space/ViewExtent.h"
#include "scene/tools/ProbeMouseTool.h"
#include "scene/volumes/VolumeLayers.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <memory>

namespace {

// The mesh style that Render draws blended and without depth writes.
constexpr int MeshStyleTranslucent = 1;
// The compass location at which Render draws the axes inside the scene.
constexpr int CompassInScene = 1;

// The seed overlay an atlas has, and whether it has a projection map; false
// for atlases without seed overlays.
bool SeedLayersOfAtlas(int atlasId, SeedLayerKind* kind, bool* projectionMap)
{
    *projectionMap = false;
    // Ids 310 and 378 add a projection map to the correlation overlay by falling through into the
    // 350 case.
    switch (atlasId)
    {
    case 310:
    case 378:
        *projectionMap = true;
        [[fallthrough]];
    case 350:
        *kind = SeedLayerKind::Correlation;
        return true;
    case 35100:
        *kind = SeedLayerKind::Tractography;
        return true;
    case 50000:
        *kind = SeedLayerKind::StandardSpace;
        return true;
    default:
        return false;
    }
}

// Read on every call, so a preference change takes effect on the next frame.
bool VolumeRenderingActive()
{
    return UserPreferences::Instance()->GetVolumeRenderingActive();
}

// The clipped part of a view's frame. It ends even when a layer throws, so
// that what is drawn after it is neither clipped nor drawn without depth
// writes.
class ClippedPass
{
public:
    // Clip planes go on at construction, so everything drawn while the object lives is clipped to
    // the cutting box.
    explicit ClippedPass(BrainSceneView* view) : view(view) { view->SetClipPlanes(true); }
    ~ClippedPass()
    {
        // Restores only what BeginTranslucentMeshes changed; an opaque pass leaves depth writes
        // and blending as they were.
        if (translucent)
        {
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
        view->SetClipPlanes(false);
    }
    ClippedPass(const ClippedPass&) = delete;
    ClippedPass& operator=(const ClippedPass&) = delete;

    void BeginTranslucentMeshes()
    {
        translucent = true;
        glDepthMask(GL_FALSE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
    }

private:
    BrainSceneView* view;
    bool translucent = false;
};

// A pushed model-view matrix, popped even when a layer throws.
class PushedMatrix
{
public:
    PushedMatrix() { glPushMatrix(); }
    ~PushedMatrix() { glPopMatrix(); }
    PushedMatrix(const PushedMatrix&) = delete;
    PushedMatrix& operator=(const PushedMatrix&) = delete;
};

}

// The renderer and space are kept as raw pointers and used for the view's whole life.
BrainSceneView::BrainSceneView(BrainSceneRenderer* renderer, AtlasSpace* space) : renderer(renderer), space(space)
{
    CreateFixedLayers();
    // After the fixed layers, so that the data sets' volumes enter the
    // data-set volume.
    BrainExpressionModel* model = GetModel();
    // AddDataSet refuses genes of other spaces, so the view gets layers only for its own space's
    // data sets.
    for (int i = 0; i < model->GetGeneCount(); ++i)
        AddDataSet(model->GetGene(i));
}

BrainSceneView::~BrainSceneView() = default;

void BrainSceneView::CreateFixedLayers()
{
    BrainExpressionModel* model = GetModel();
    // These layers exist for the view's whole life; Render uses slices and clippingBox without
    // null checks.
    slices = std::make_shared<MPRRenderer>(model, space);
    clippingBox = std::make_shared<CuttingPlaneRenderer>(model, space);
    probeTool = std::make_shared<ProbeMouseTool>(this, CurrentContextStateReader());

    label = renderer->GetDisplay()->CreateTextBox(256, 1, false, 1);
    label->SetText(space->GetName());

    // Buttons start at the origin; SetViewport moves them once the view's rectangle is known.
    zoomButton.Create(0, 0, ViewButtonSize, ViewButtonSize);
    LoadMagnifierIconTexture(zoomButton.GetImage());
    closeButton.Create(0, 0, ViewButtonSize, ViewButtonSize);
    LoadCloseIconTexture(closeButton.GetImage());
    LoadCloseIconHoverTexture(closeButton.GetPressedImage());

    int atlasId = model->GetAtlas()->GetId();
    VolumeLayerFactory* factory = GetVolumeLayerFactory();
    // The seed, projection-map and data-set volume layers need a factory, the seed-overlay
    // pseudo-structure, and volume rendering on at construction; the preference is read once here.
    if (factory && IsPseudoStructurePresent(kSeedOverlayStructureId) && VolumeRenderingActive())
    {
        SeedLayerKind kind = SeedLayerKind::Correlation;
        bool withProjectionMap = false;
        // An atlas without a seed overlay still gets the data-set volume below.
        if (SeedLayersOfAtlas(atlasId, &kind, &withProjectionMap))
        {
            seedLayer = factory->CreateSeedLayer(kind, this, space);
            if (withProjectionMap)
                projectionMap = factory->CreateProjectionMap(this);
            // The seed marker appears only when the factory actually made a seed layer.
            if (seedLayer)
                probeTool->ShowSeedMarker(true);
        }
        dataSetVolume = factory->CreateDataSetVolume(this);
    }
    // The point set depends only on its pseudo-structure, not on the factory or the volume
    // preference.
    if (IsPseudoStructurePresent(kSamplePointsStructureId))
        pointSet = std::make_shared<PointSetRenderer>(this);
}

bool BrainSceneView::IsPseudoStructurePresent(int id)
{
    // Present means the ontology record for the id carries a nonzero annotation id.
    return space->GetAtlas()->GetOntology()->FindStructureById(id)->annotationId != 0;
}

bool BrainSceneView::IsPseudoStructureShown(int id)
{
    return IsStructureShown(space->GetAtlas()->GetOntology()->FindStructureById(id));
}

bool BrainSceneView::IsStructureShown(const BrainStructure* record)
{
    // Shown means the structure's own mask overlaps the model's selected atlas structures.
    return record->selfMask.Intersects(GetModel()->GetAtlasStructures());
}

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

void BrainSceneView::SetVisible(bool shown)
{
    visible = shown;
    BrainExpressionModel* model = GetModel();
    // Hiding the view that holds the visible seed hides the seed as well.
    if (!shown && model->IsSeedVisible() && model->GetSeedSpace() == space)
        model->SetSeedVisible(false, true);
}

ViewExtent BrainSceneView::GetViewExtent(int viewWidth, int viewHeight)
{
    return ComputeViewExtent(space->GetAtlas()->GetMaxPhysicalSize(), space->GetViewVolumeSpacing(), viewWidth,
                             viewHeight);
}

void BrainSceneView::SetupProjection(int viewWidth, int viewHeight)
{
    ViewExtent extent = GetViewExtent(viewWidth, viewHeight);
    // Perspective uses a 40-degree field with near 1 and far 20, around the camera that
    // ApplyModelTransform places at z 5.
    if (UserPreferences::Instance()->GetPerspectiveProjection())
    {
        float aspect = static_cast<float>(extent.horizontal) / static_cast<float>(extent.vertical);
        gluPerspective(40, aspect, 1, 20);
        return;
    }
    OrthographicBox box = OrthographicBoxFor(extent);
    glOrtho(-box.halfWidth, box.halfWidth, -box.halfHeight, box.halfHeight, -box.depth, box.depth);
}

void BrainSceneView::ApplyViewport()
{
    // Both matrices are reset, so each view starts from identity whatever the previous view left
    // behind.
    glViewport(x, y, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    SetupProjection(width, height);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void BrainSceneView::ApplyModelTransform()
{
    BrainExpressionModel* model = GetModel();
    // Zoom is a percentage, doubled: a model zoom of 50 gives a scale of 1.
    float zoom = model->GetZoom() * 2.0f / 100.0f;
    bool perspective = UserPreferences::Instance()->GetPerspectiveProjection();
    // In perspective, zoom moves the scene toward the camera and the scene is scaled by one over
    // the extent width; in orthographic, zoom scales after the trackball rotation.
    if (perspective)
    {
        float scale = 1.0f / static_cast<float>(GetViewExtent(width, height).horizontal);
        gluLookAt(0, 0, 5, 0, 0, 0, 0, 1, 0);
        glTranslatef(0, 0, 2 * zoom);
        glScalef(scale, scale, scale);
    }
    renderer->GetTrackball()->MultiplyMatrix();
    if (!perspective)
        glScalef(zoom, zoom, zoom);
    // Read bottom-up for a vertex: it is centred by half the dimensions, flipped in y and z, put
    // through the space's transform, then moved by the model origin. A 100×80×60 volume's centre
    // (50,40,30) lands at 0.
    const float* origin = model->GetOrigin();
    glTranslatef(origin[0], origin[1], origin[2]);
    glMultMatrixf(space->GetTransform());
    glScalef(1, -1, -1);
    const unsigned* dimensions = space->GetDimensions();
    glTranslatef(-0.5f * static_cast<float>(dimensions[0]), -0.5f * static_cast<float>(dimensions[1]),
                 -0.5f * static_cast<float>(dimensions[2]));
}

void BrainSceneView::SetClipPlanes(bool on)
{
    // Turning off disables all six planes, whatever count was last enabled.
    if (!on)
    {
        for (int i = 0; i < 6; ++i)
            glDisable(GL_CLIP_PLANE0 + i);
        return;
    }
    BrainExpressionModel* model = GetModel();
    float lower[3];
    float upper[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        lower[axis] = model->GetCuttingPlane(axis, true);
        upper[axis] = model->GetCuttingPlane(axis, false);
    }
    // Only as many planes as the equations hold are enabled, from plane 0 upwards.
    ClipPlaneEquations equations = ComputeClipPlaneEquations(lower, upper, space->GetDimensions());
    for (int i = 0; i < equations.count; ++i)
    {
        glClipPlane(GL_CLIP_PLANE0 + i, equations.planes[i].coefficients.data());
        glEnable(GL_CLIP_PLANE0 + i);
    }
}

void BrainSceneView::Render()
{
    // A view squeezed to nothing (a window shorter than the tab strip) has
    // no projection to draw with.
    if (!visible || width <= 0 || height <= 0)
        return;
    BrainExpressionModel* model = GetModel();
    ApplyViewport();
    // Low quality draws the expression layers, point set and projection map unlit, turning
    // lighting on only for the meshes.
    bool lowQuality = UserPreferences::Instance()->GetFasterLowerQualityExpressorDrawing() || model->IsInteracting();
    // Lights are positioned while the model-view matrix is still identity.
    renderer->PositionLights();
    ApplyModelTransform();
    if (model->GetCompassLocation() == CompassInScene)
        DrawSceneCompass();

    // The compass, the box and the slices stay unclipped.
    glDisable(GL_LIGHTING);
    if (model->AreCuttingPlanesVisible())
        clippingBox->Draw(false, 0);
    slices->Draw(0);

    bool volumeRendering = VolumeRenderingActive();
    // Index 1 of the ontology is the structure whose mask joins the mesh selection and which
    // decides whether the reference volume draws.
    const BrainStructure* referenceRecord = space->GetAtlas()->GetOntology()->GetStructureByIndex(1);
    {
        // Leaving these braces, even by exception, turns the clip planes off and undoes
        // translucency.
        ClippedPass clipped(this);
        if (!lowQuality)
            glEnable(GL_LIGHTING);
        DrawExpressionLayers();
        if (pointSet)
            pointSet->Draw(0);
        if (projectionMap && IsPseudoStructureShown(kProjectionMapStructureId))
            projectionMap->Render();
        if (lowQuality)
            glEnable(GL_LIGHTING);

        // The meshes come after the glyphs, so translucent meshes do not
        // hide the glyphs inside them.
        if (model->GetMeshDisplayStyle() == MeshStyleTranslucent)
            clipped.BeginTranslucentMeshes();
        // Meshes draw only when the mesh set is a BrainMeshSet, the type InstallSceneFactories
        // makes spaces create.
        if (auto* meshes = dynamic_cast<BrainMeshSet*>(space->GetMeshSet()))
        {
            StructureMask selection = model->GetAtlasStructures();
            if (volumeRendering)
                selection.Merge(referenceRecord->selfMask, false);
            meshes->Draw(selection, model->GetHighlightedStructure(), false, 0);
        }
    }

    // Volumes draw after the clipped pass, so they are unclipped and blended over the opaque
    // scene.
    if (volumeRendering)
        DrawVolumes(referenceRecord);
    DrawOverlay();
}

void BrainSceneView::DrawVolumes(const BrainStructure* referenceRecord)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Order: data-set volume, then seed overlay, then reference volume, all with one blend.
    if (dataSetVolume)
        dataSetVolume->Render();
    if (seedLayer && IsPseudoStructureShown(kSeedOverlayStructureId))
        seedLayer->Render();
    if (IsStructureShown(referenceRecord))
    {
        VolumeLayerFactory* factory = GetVolumeLayerFactory();
        // The reference volume is made the first time its structure is shown and is kept even when
        // the structure is hidden again.
        if (!referenceVolume && factory)
            referenceVolume = factory->CreateReferenceVolume(this, space->GetNisslImage());
        if (referenceVolume)
            referenceVolume->Render();
    }
    glDisable(GL_BLEND);
}

void BrainSceneView::DrawExpressionLayers()
{
    BrainExpressionModel* model = GetModel();
    const BrainExpressionModel& readOnly = *model;
    bool probeHere = readOnly.GetProbeSpace() == space;
    const Expressor* probeExpressor = readOnly.GetProbeExpressor();
    GeneExpression* probeDataSet = readOnly.GetProbeGene();
    // Each layer gets the next offset of the cycle inside its own pushed matrix, so the offsets do
    // not add up.
    LayerJitterCycle jitter(model->GetAtlas()->IsHumanAtlas());
    for (const auto& [dataSet, layer] : expressionLayers)
    {
        // Skipped layers come before Advance, so they take no offset.
        if (!layer->GetDataSet())
            continue;
        bool probed = dataSet == probeDataSet && probeHere;
        PushedMatrix pushed;
        Vector3 shift = jitter.Translation();
        glTranslatef(shift.x, shift.y, shift.z);
        // The highlight draws for hidden data sets too, but gets the expressor only when its data
        // set is both visible and probed in this space.
        layer->DrawHighlight(probed && dataSet->visible ? probeExpressor : nullptr);
        if (dataSet->visible)
        {
            layer->Draw(false, 0);
            if (probed)
                probeTool->Draw(false, 0);
        }
        jitter.Advance();
    }
    // With no probed expressor, the probe tool still draws once for a probe target, outside any
    // jitter.
    if (!probeExpressor && HasProbeTarget())
        probeTool->Draw(false, 0);
}

void BrainSceneView::DrawSceneCompass()
{
    const float* origin = space->GetTissueVolumeOrigin();
    // Its own push and pop keep the compass offset and the 3.5 scale away from the layers drawn
    // next.
    glPushMatrix();
    glTranslatef(origin[0], origin[1], origin[2]);
    glScalef(3.5f, 3.5f, 3.5f);
    DrawCompassAxes(1, -90);
    glPopMatrix();
}

void BrainSceneView::DrawOverlay()
{
    // A single-space atlas gets no overlay: no label, buttons or structure strip.
    if (space->GetAtlas()->GetSpaceCount() == 1)
        return;
    // Enable bits and both matrices are saved here and restored at the end, so the 2D state does
    // not leak into the next view.
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // A projection in this view's window pixels, so overlay positions are absolute window
    // coordinates.
    gluOrtho2D(x, x + width, y, y + height);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    // SetViewport clears buttonsShown, so after a resize the buttons stay hidden until it is set
    // again.
    if (buttonsShown)
    {
        ButtonBackdrop backdrop = ButtonBackdropFor(closeButton.GetX(), closeButton.GetY(), closeButton.GetHeight(),
                                                    zoomButton.GetWidth(), zoomButton.IsEnabled());
        // Half-transparent grey backdrop behind the buttons.
        glColor4f(0.3f, 0.3f, 0.3f, 0.5f);
        glRecti(backdrop.left, backdrop.bottom, backdrop.left + backdrop.width, backdrop.bottom + backdrop.height);
        if (zoomButton.IsEnabled())
            zoomButton.Draw();
        closeButton.Draw();
    }

    // The label's texture carries premultiplied colour.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    int labelX = 0;
    int labelY = 0;
    GetLabelPosition(&labelX, &labelY);
    label->Draw(labelX, labelY);

    if (activeStructureControl)
    {
        const BrainExpressionModel& model = *GetModel();
        // The strip gets the probed expressor only when the probe lies in this space; otherwise it
        // gets null.
        activeStructureControl->SetProbedExpressor(model.GetProbeSpace() == space ? model.GetProbeExpressor()
                                                                                   : nullptr);
        activeStructureControl->Draw();
    }

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

LabelMetrics BrainSceneView::GetLabelMetrics()
{
    LabelMetrics metrics;
    metrics.boxWidth = label->GetWidth();
    metrics.boxHeight = label->GetHeight();
    metrics.textWidth = label->GetTextWidth();
    metrics.lineHeight = label->GetLineHeight();
    return metrics;
}

void BrainSceneView::GetLabelPosition(int* labelX, int* labelY)
{
    LabelPosition(x, y, width, height, GetLabelMetrics(), labelX, labelY);
}

void BrainSceneView::SetViewport(int newX, int newY, int newWidth, int newHeight)
{
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    // Button placement depends on the label's size, the visible view count and this view's
    // visibility, so it is redone on every viewport change.
    ViewButtonLayout layout =
        LayOutViewButtons(x, y, width, height, GetLabelMetrics(), renderer->GetVisibleViewCount(), visible);
    zoomButton.SetEnabled(layout.zoomEnabled);
    if (layout.zoomEnabled)
        zoomButton.SetPosition(layout.zoomX, layout.zoomY);
    closeButton.SetPosition(layout.closeX, layout.closeY);
    buttonsShown = false;
    // Every strip gets a 30-pixel band, 20 pixels inside each side edge and 60 above the view's y.
    for (const auto& entry : structureControls)
        entry.second->SetBounds(x + 20, y + 60, width - 40, 30);
}
