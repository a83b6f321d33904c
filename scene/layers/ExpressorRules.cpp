/*
 * Applies the model's display settings to single points: structure filter, level and density
 * thresholds, the clipping box and the colour window and table. ExpressorRules copies these
 * settings once when it is built. Only the filter is kept by reference, so the model must outlive
 * the rules. Shows chains value, threshold, box and colour tests for drawing. IsExpressorVisible
 * in ExpressionRenderer calls the same steps one by one.
 */
#include "scene/layers/ExpressorRules.h"

#include "atlas/AtlasSpace.h"
#include "atlas/BrainStructure.h"
#include "atlas/Colormap.h"
#include "data/BrainExpressionModel.h"
#include "data/Expressor.h"
#include "data/GeneExpression.h"
#include "gl/ComputeColorIndex.h"

#include <cmath>

namespace {

const Colormap* ValidTable(const BrainExpressionModel& model)
{
    const Colormap* map = model.GetGeneColorModeInfo();
    return map && map->IsValid() ? map : nullptr;
}

std::array<float, 2> Pair(const float* values)
{
    // The caller must supply at least two floats.
    return {values[0], values[1]};
}

}

bool PassesThresholdPair(const float pair[2], float x)
{
    float lower = pair[0];
    float upper = pair[1];
    // Examples: {0, 0} passes everything; {2, 5} passes 3 but not 6; {5, 2} passes 6 but not 3.
    if (lower == upper)
        return true;
    if (lower < upper)
        return lower <= x && x <= upper;
    return x >= lower;
}

VoxelBox::VoxelBox(const BrainExpressionModel& model, const AtlasSpace& space)
{
    const unsigned* dimensions = space.GetDimensions();
    for (int axis = 0; axis < 3; ++axis) {
        auto size = static_cast<float>(dimensions[axis]);
        // Each cutting plane is scaled by the axis length in voxels: 0.25 on a 200-voxel axis
        // gives 50.
        low[static_cast<std::size_t>(axis)] = model.GetCuttingPlane(axis, true) * size;
        high[static_cast<std::size_t>(axis)] = model.GetCuttingPlane(axis, false) * size;
    }
}

bool VoxelBox::Contains(const Expressor& e) const
{
    // Any comparison with NaN is false, so a NaN coordinate fails.
    return low[0] <= e.x && e.x <= high[0] && low[1] <= e.y && e.y <= high[1] && low[2] <= e.z && e.z <= high[2];
}

ExpressorRules::ExpressorRules(BrainExpressionModel& model, const AtlasSpace& space, const GeneExpression& dataSet)
    : filter(model.GetExpressionFilter())
    , commonRange(model.UsesCommonExpressionRange())
    , mean(dataSet.meanIntensity)
    , deviation(dataSet.intensityDeviation)
    , projection(dataSet.IsProjection())
    , level(Pair(model.GetExpressionLevelThreshold()))
    , density(Pair(model.GetExpressionDensityThreshold()))
    , window(Pair(model.GetExpressionWindow()))
    , table(ValidTable(model))
    , box(model, space)
{
}

bool ExpressorRules::InFilter(const BrainStructure* structure) const
{
    return structure && structure->selfMask.Intersects(filter);
}

float ExpressorRules::Value(const Expressor& expressor) const
{
    float value = expressor.intensity;
    if (commonRange)
        value = deviation == 0 ? 0.0f : (value - mean) / deviation;
    return projection ? std::fabs(value) : value;
}

bool ExpressorRules::PassesThresholds(float value, float pointDensity) const
{
    return PassesThresholdPair(level.data(), value) && PassesThresholdPair(density.data(), pointDensity);
}

int ExpressorRules::ColorIndex(float value) const
{
    return ComputeColorIndex(window.data(), value);
}

bool ExpressorRules::HidesIndex(int index) const
{
    if (!table)
        return false;
    unsigned char rgb[3];
    table->GetEntry(index, rgb);
    // The hide test checks only pure black; any non-zero channel shows the point.
    return rgb[0] + rgb[1] + rgb[2] == 0;
}

bool ExpressorRules::Shows(const Expressor& expressor, int* index) const
{
    float value = Value(expressor);
    // Projections skip both thresholds here.
    if (!projection && !PassesThresholds(value, expressor.density))
        return false;
    if (!box.Contains(expressor))
        return false;
    *index = ColorIndex(value);
    return !HidesIndex(*index);
}
