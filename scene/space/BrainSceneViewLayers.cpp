/*
 * Keeps this view's layers in step with the model's data sets. AddDataSet builds a renderer for
 * each data set; in the microarray atlas it also adds a point layer, a shared coloured-mesh layer
 * and a structure control. RemoveDataSet drops them. Both end in UpdateProjectionLayer or
 * RestoreProjectionLayers, which retarget the shared mesh layer and load or rebuild the voxel
 * volume from the visible data sets. The other methods push colour maps, display windows, the seed
 * and the probe's visibility from the model into the layers, the overlays and the section image.
 */
#include "scene/space/BrainSceneView.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "atlas/Image3d.h"
#include "atlas/PseudoStructureIds.h"
#include "data/BrainExpressionModel.h"
#include "data/Expressor.h"
#include "data/GeneExpression.h"
#include "data/MicroarrayExpression.h"
#include "scene/controls/ExpressionStructureControl.h"
#include "scene/layers/ColoredMeshExpressionRenderer.h"
#include "scene/layers/ExpressionRenderer.h"
#include "scene/layers/MPRRenderer.h"
#include "scene/tiles/TiledImage.h"
#include "scene/volumes/VolumeLayers.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The human atlas, whose data sets are microarray samples drawn on coloured
// cortex surfaces with a structure strip each.
constexpr int kMicroarrayAtlasId = 351;

// Toward zero, kept within int so that a wild threshold cannot overflow.
int TruncateToInt(float value)
{
    // NaN gives 0, and other values are truncated toward zero and then clamped: -2.7 gives -2, and
    // 3e10 gives the int maximum. The comparisons are made in double so that the int limits are
    // exact.
    if (std::isnan(value))
        return 0;
    const double truncated = std::trunc(static_cast<double>(value));
    if (truncated <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    if (truncated >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(truncated);
}

bool HasVoxelValues(const GeneExpression* dataSet)
{
    // A null data set counts as having no voxel values.
    return dataSet && !dataSet->volumeBuffer.empty();
}

void AddVolumeOf(VolumeLayer& volume, GeneExpression& dataSet, bool replace)
{
    // RestoreProjectionLayers passes replace true only for the first volume it loads;
    // UpdateProjectionLayer always passes false.
    volume.SetVolume(dataSet.volumeBuffer.data(), dataSet.gridDimensions.data(), dataSet.gridSpacing.data(),
                     dataSet.volumeScale, replace, false);
}

// The seed in view-volume physical units of the space.
void SeedPoint(const BrainExpressionModel& model, AtlasSpace& space, float point[3])
{
    const unsigned* dimensions = space.GetDimensions();
    const float* spacing = space.GetViewVolumeSpacing();
    const float* seed = model.GetSeedPosition();
    // A seed fraction times the dimension times the spacing: 0.5 of 200 voxels at a spacing of 25
    // gives 2500.
    for (int axis = 0; axis < 3; ++axis)
        point[axis] = static_cast<float>(dimensions[axis]) * seed[axis] * spacing[axis];
}

}

bool BrainSceneView::AddDataSet(GeneExpression* dataSet)
{
    // Null data sets and those without this view's space are refused and report false.
    if (!dataSet || !dataSet->HasSpace(space))
        return false;
    Atlas* atlas = space->GetAtlas();
    if (atlas->GetId() == kMicroarrayAtlasId) {
        auto pointLayer = std::make_shared<ExpressionRenderer>(this, dataSet, true);
        // Cortex samples are shown by the coloured surfaces; those of the
        // hippocampal formation inside it keep their glyphs.
        const BrainOntology* ontology = atlas->GetOntology();
        StructureMask excluded = ontology->FindStructureByAcronym("Cx")->GetSubtreeMask();
        excluded.Merge(ontology->FindStructureByAcronym("HiF")->GetSubtreeMask(), false);
        pointLayer->SetExcludedStructures(excluded);
        expressionLayers.emplace(dataSet, pointLayer);

        // The coloured-mesh layer is shared by every data set. An existing one is pointed at this
        // data set; otherwise it is created and registered under it.
        if (coloredMeshLayer) {
            coloredMeshLayer->SetDataSet(dataSet);
        } else {
            coloredMeshLayer = std::make_shared<ColoredMeshExpressionRenderer>(this, dataSet);
            expressionLayers.emplace(dataSet, coloredMeshLayer);
        }

        auto control = std::make_shared<ExpressionStructureControl>(dynamic_cast<MicroarrayExpression*>(dataSet),
                                                                     this, GetStructureColormap());
        // The strip sits 20 pixels in from each side of the view and 60 up from its bottom, and is
        // 34 pixels high.
        control->SetBounds(x + 20, y + 60, width - 40, 34);
        structureControls.emplace(dataSet, control);
        // The new control becomes active only if the data set is visible in this space.
        SelectStructureControlFor(dataSet);
    } else {
        expressionLayers.emplace(dataSet, std::make_shared<ExpressionRenderer>(this, dataSet, false));
    }
    // Loads the data set's voxels and makes it the coloured-mesh layer's target.
    UpdateProjectionLayer(dataSet);
    return true;
}

void BrainSceneView::RemoveDataSet(GeneExpression* dataSet)
{
    // Drops every layer registered under the data set.
    expressionLayers.erase(dataSet);
    if (auto control = structureControls.find(dataSet); control != structureControls.end()) {
        // The active control is cleared before its owner is erased, so it never points at a
        // destroyed control.
        if (activeStructureControl == control->second.get())
            activeStructureControl = nullptr;
        structureControls.erase(control);
    }
    // Afterwards the volume is rebuilt without this data set, and the first remaining visible
    // control becomes active.
    RestoreProjectionLayers(dataSet);
    Redraw();
}

void BrainSceneView::UpdateProjectionLayer(GeneExpression* dataSet)
{
    if (!dataSet || !dataSet->HasSpace(space))
        return;
    SelectStructureControlFor(dataSet);
    // New voxel values are added to those already loaded, not put in their place.
    if (dataSetVolume && HasVoxelValues(dataSet))
        AddVolumeOf(*dataSetVolume, *dataSet, false);
    if (!coloredMeshLayer)
        return;
    if (coloredMeshLayer->GetDataSet() != dataSet)
        coloredMeshLayer->SetDataSet(dataSet);
    // Finds the entry holding the coloured-mesh layer. If it is already under this data set,
    // nothing more is needed; otherwise it is moved there. The break follows the erase because the
    // iterator is no longer valid.
    for (auto entry = expressionLayers.begin(); entry != expressionLayers.end(); ++entry) {
        if (entry->second != coloredMeshLayer)
            continue;
        if (entry->first == dataSet)
            return;
        expressionLayers.erase(entry);
        break;
    }
    expressionLayers.emplace(dataSet, coloredMeshLayer);
}

void BrainSceneView::RestoreProjectionLayers(GeneExpression* dataSet)
{
    if (!dataSet || !dataSet->HasSpace(space))
        return;
    // Chooses the first visible control in this space as the active one.
    GetActiveStructureControl(true);
    if (!dataSetVolume)
        return;
    dataSetVolume->DetachVolume();
    BrainExpressionModel* model = GetModel();
    bool first = true;
    // Reloads the voxels of every other visible gene of the model: the first replaces, the rest
    // add. If none has voxels, the volume stays detached.
    for (int i = 0; i < model->GetGeneCount(); ++i) {
        GeneExpression* other = model->GetGene(i);
        if (!other->visible || other == dataSet || !HasVoxelValues(other))
            continue;
        AddVolumeOf(*dataSetVolume, *other, first);
        first = false;
    }
}

void BrainSceneView::UpdateStructureControls()
{
    // Every layer refreshes its colour mode, and every control is given the current structure
    // colour map.
    for (auto& [dataSet, layer] : expressionLayers)
        layer->RefreshColorMode(true);
    Colormap* colourMap = GetStructureColormap();
    for (auto& [dataSet, control] : structureControls)
        control->SetColormap(colourMap);
}

void BrainSceneView::UpdateExpressionLayers()
{
    // Only colour mode 0 needs the expression layers refreshed.
    if (GetModel()->GetGeneColorMode() != 0)
        return;
    for (auto& [dataSet, layer] : expressionLayers)
        layer->RefreshColorMode(true);
}

void BrainSceneView::InvalidateExpressionLayers()
{
    for (auto& [dataSet, layer] : expressionLayers)
        layer->Invalidate();
    Redraw();
}

void BrainSceneView::UpdateSliceLayer()
{
    if (slices)
        slices->InvalidateSlices();
}

void BrainSceneView::SetSeedVolumeWindow(float low, float high)
{
    // Both seed layers share one window mapped onto 0 to 255: low 10.9 and high 200.2 become 10
    // and 200.
    if (dataSetVolume)
        dataSetVolume->SetTransferWindow(TruncateToInt(low), TruncateToInt(high), 0, 255);
    if (seedLayer)
        seedLayer->SetDisplayWindow(TruncateToInt(low), TruncateToInt(high), 0, 255);
    Redraw();
}

void BrainSceneView::SetVolumeWindow(float low, float high)
{
    // Without a reference volume nothing changes and no redraw happens.
    if (!referenceVolume)
        return;
    referenceVolume->SetTransferWindow(TruncateToInt(low), TruncateToInt(high), 0, 255);
    Redraw();
}

void BrainSceneView::SyncCurrentDataSet()
{
    // Only the view of the probe's own space can judge whether the probe is
    // still shown; any other view would test the point against a space it
    // does not belong to.
    BrainExpressionModel* model = GetModel();
    const Expressor* probe = model->GetProbeExpressor();
    GeneExpression* dataSet = model->GetProbeGene();
    if (!probe || !dataSet || model->GetProbeSpace() != space)
        return;
    // The probe is cleared once its expressor is no longer visible here.
    if (!IsExpressorVisible(model, space, probe, dataSet))
        model->SetProbe(nullptr, nullptr, nullptr, true);
}

// Answers only in the seed's space. A target is a current gene with voxels, a probe on a
// structure, or an available seed overlay or projection map whose pseudo-structure is shown. Pick
// checks this before letting the probe tool win.
bool BrainSceneView::HasProbeTarget()
{
    BrainExpressionModel* model = GetModel();
    if (model->GetSeedSpace() != space)
        return false;
    if (GeneExpression* current = model->GetCurrentGene()) {
        const Expressor* probe = model->GetProbeExpressor();
        if (HasVoxelValues(current) || (probe && probe->structure))
            return true;
    }
    if (seedLayer && seedLayer->IsAvailable() && IsPseudoStructureShown(kSeedOverlayStructureId))
        return true;
    return projectionMap && projectionMap->IsAvailable() && IsPseudoStructureShown(kProjectionMapStructureId);
}

void BrainSceneView::UpdateSeedLayer()
{
    BrainExpressionModel* model = GetModel();
    bool fed = false;
    // Each shown overlay gets the seed. If either did, the structure under the seed is highlighted
    // and the section image is left untouched.
    if (seedLayer && IsPseudoStructureShown(kSeedOverlayStructureId)) {
        seedLayer->RequestSeed(model->GetSeedPosition());
        fed = true;
    }
    if (projectionMap && IsPseudoStructureShown(kProjectionMapStructureId)) {
        projectionMap->RequestSeed(model->GetSeedPosition());
        fed = true;
    }
    float point[3];
    if (fed) {
        SeedPoint(*model, *space, point);
        const Image3d* annotation = space->GetAnnotationImage();
        // The annotation sample is truncated and cast to 16 bits. Zero, or no annotation image,
        // clears the highlight.
        const auto value = static_cast<std::uint16_t>(
            annotation ? TruncateToInt(annotation->SampleAt(point[0], point[1], point[2])) : 0);
        model->SetHighlightedStructure(
            value == 0 ? nullptr : space->GetAtlas()->GetOntology()->GetStructureByAnnotationId(value), true);
        return;
    }

    GeneExpression* current = model->GetCurrentGene();
    // Without voxel values there is no section to show, so the section image is hidden.
    if (!HasVoxelValues(current)) {
        renderer->HideSectionImage();
        return;
    }
    // In other spaces the section image is left as it is.
    if (model->GetSeedSpace() != space)
        return;
    SeedPoint(*model, *space, point);
    float u = 0;
    float v = 0;
    ImageSeries& series = current->imageSeries;
    // FindNearestSection fills u and v. Truncated, they offset the section's x and y to choose the
    // region shown.
    const SectionImage* section = series.FindNearestSection(point[0], point[1], point[2], &u, &v);
    if (!section) {
        renderer->HideSectionImage();
        return;
    }
    // Plane of section 1 selects atlas image mode 1; any other plane selects 0.
    model->SetAtlasImageMode(series.planeOfSection == 1 ? 1 : 0, false);
    if (TiledImage* image = renderer->GetTiledImage()) {
        image->ShowRegionImage(section->path.c_str(), TruncateToInt(u) + section->x, TruncateToInt(v) + section->y,
                               section->width, section->height, 1, 1.0f, 0, section->id, current->GetId(), space,
                               section->x, section->y, section->imageWidth, section->imageHeight,
                               series.intensityRange.c_str(), "", "");
    }
}

Colormap* BrainSceneView::GetStructureColormap()
{
    BrainExpressionModel* model = GetModel();
    // The model's gene colour-mode map is preferred, with the atlas default as the fallback.
    if (Colormap* modeMap = model->GetGeneColorModeInfo())
        return modeMap;
    return model->GetAtlas()->GetDefaultColorMode();
}

void BrainSceneView::SelectStructureControlFor(GeneExpression* dataSet)
{
    // Cleared first, so a null, hidden or foreign data set leaves no control active.
    activeStructureControl = nullptr;
    if (!dataSet || !dataSet->visible || !dataSet->HasSpace(space))
        return;
    if (auto control = structureControls.find(dataSet); control != structureControls.end())
        activeStructureControl = control->second.get();
}

ExpressionStructureControl* BrainSceneView::GetActiveStructureControl(bool refresh)
{
    // Without refresh the cached control is returned. With refresh the first visible control in
    // this space, in map order, becomes active, or none.
    if (!refresh)
        return activeStructureControl;
    activeStructureControl = nullptr;
    for (auto& [dataSet, control] : structureControls) {
        if (dataSet->visible && dataSet->HasSpace(space)) {
            activeStructureControl = control.get();
            break;
        }
    }
    return activeStructureControl;
}
