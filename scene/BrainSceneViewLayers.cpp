/*
 * The view's expression, slice, seed and projection layer members and its data-set and
 * structure-control bookkeeping make no changes here, and AddDataSet and HasProbeTarget return
 * false.
 */
#include "scene/BrainSceneView.h"

void BrainSceneView::InvalidateExpressionLayers()
{
}

void BrainSceneView::UpdateSliceLayer()
{
}

void BrainSceneView::SyncCurrentDataSet()
{
}

bool BrainSceneView::AddDataSet(GeneExpression* dataSet)
{
    return false;
}

void BrainSceneView::RemoveDataSet(GeneExpression* dataSet)
{
}

void BrainSceneView::UpdateExpressionLayers()
{
}

void BrainSceneView::UpdateStructureControls()
{
}

void BrainSceneView::UpdateProjectionLayer(GeneExpression* dataSet)
{
}

void BrainSceneView::RestoreProjectionLayers(GeneExpression* dataSet)
{
}

void BrainSceneView::SetVolumeWindow(float low, float high)
{
}

void BrainSceneView::SetSeedVolumeWindow(float low, float high)
{
}

bool BrainSceneView::HasProbeTarget()
{
    return false;
}

void BrainSceneView::UpdateSeedLayer()
{
}

void BrainSceneView::SelectStructureControlFor(GeneExpression* dataSet)
{
}


// Returns the stored activeStructureControl whether or not refresh is set, and nothing is
// recomputed first.
ExpressionStructureControl* BrainSceneView::GetActiveStructureControl(bool refresh)
{
    return activeStructureControl;
}
