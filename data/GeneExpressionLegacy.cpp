/*
 * Reads a headerless volume of one byte or one float per voxel and turns voxels above a threshold
 * into expressors of the adult space. The grid is the adult space's own, or a fixed grid of
 * kFixedGridDimensions at kFixedGridSpacing when that space's parent atlas is kFixedGridAtlas.
 * Which value type a file holds is told only by its size against the voxel count. The read values
 * are kept as the volume buffer when volume rendering is on.
 */
#include "data/GeneExpression.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "atlas/AtlasSpace.h"
#include "atlas/VoxelCount.h"
#include "core/IOStream.h"
#include "core/UserPreferences.h"
#include "data/DataSetDefaults.h"
#include "data/DataSetErrors.h"
#include "data/ExpressorFiller.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

// Float files are read straight into floats; they are little-endian.
static_assert(std::endian::native == std::endian::little);

namespace {

// The atlas whose files of this layout lie on a fixed grid of their own.
constexpr int kFixedGridAtlas = 310;
// 133 × 81 × 115 = 1,238,895 voxels, so a byte file on this grid is that many bytes long and a
// float file four times as long.
constexpr unsigned kFixedGridDimensions[3] = {133, 81, 115};
constexpr float kFixedGridSpacing = 100.0f;
constexpr float kExpressionThreshold = 6.0f;

}

void GeneExpression::LoadLegacy(IOStream& stream)
{
    AtlasSpace* space = AtlasSet::FindSpace(kAdultProject, kAdultSpace);
    if (!space) {
        // The layout has no header: without its atlas only the fixed grid's
        // sizes tell such a file from one of another kind (a picture, say).
        const auto size = static_cast<std::uint64_t>(stream.Size());
        const std::size_t fixedGridVoxels = CheckedVoxelCount(kFixedGridDimensions, sizeof(float));
        // A size that matches neither count is reported as no data-set file at all; a size that
        // matches means a data set whose atlas is missing.
        if (size != fixedGridVoxels && size != fixedGridVoxels * sizeof(float))
            throw std::runtime_error(kNotDataSetFile);
        throw std::runtime_error(AtlasNotAvailableFor(kAdultProject, kAdultSpace, 0));
    }
    AddSpace(space);

    unsigned dims[3];
    float spacing[3];
    // Any other atlas lends its own dimensions and view-volume spacing.
    bool fixedGrid = space->GetParentAtlas()->GetId() == kFixedGridAtlas;
    for (int axis = 0; axis < 3; ++axis) {
        dims[axis] = fixedGrid ? kFixedGridDimensions[axis] : space->GetDimensions()[axis];
        spacing[axis] = fixedGrid ? kFixedGridSpacing : space->GetViewVolumeSpacing()[axis];
        gridDimensions[axis] = static_cast<int>(dims[axis]);
        gridSpacing[axis] = spacing[axis];
    }
    std::size_t voxelCount = 0;
    if (!CountVoxels(dims, sizeof(float), &voxelCount))
        throw std::runtime_error(kInconsistentFileSize);

    // Values are kept as read: bytes as fractions of 255, floats as their
    // natural logarithm. Only finite values count.
    LargeVector<float> values(voxelCount);
    float maximum = -std::numeric_limits<float>::infinity();
    auto size = static_cast<std::uint64_t>(stream.Size());
    bool floats = size == voxelCount * sizeof(float);
    if (size == voxelCount) {
        std::vector<unsigned char> bytes(voxelCount);
        stream.Read(bytes.data(), static_cast<std::int64_t>(size));
        std::transform(bytes.begin(), bytes.end(), values.begin(), [](unsigned char byte) { return byte / 255.0f; });
    } else if (floats) {
        stream.Read(values.data(), static_cast<std::int64_t>(size));
        // The log of zero is minus infinity and of a negative value NaN; the finiteness tests
        // below skip both, so such voxels never set the maximum or become points.
        std::transform(values.begin(), values.end(), values.begin(), [](float value) { return std::log(value); });
    } else {
        throw std::runtime_error(kInconsistentFileSize);
    }
    for (float value : values) {
        if (std::isfinite(value))
            maximum = std::max(maximum, value);
    }
    // For floats the largest finite log maps to 1, e.g. a maximum of 8 gives 0.125; byte files
    // keep 1, as do float files whose maximum is not above 0.
    volumeScale = floats && maximum > 0.0f ? 1.0f / maximum : 1.0f;

    // The same test sizes the table and filters the walk, so ResetExpressors is given exactly as
    // many slots as Add is called.
    auto counts = [](float value) { return std::isfinite(value) && value > kExpressionThreshold; };
    auto count = static_cast<std::size_t>(std::count_if(values.begin(), values.end(), counts));
    ExpressorFiller points(ResetExpressors(space, count));
    const float* viewSpacing = space->GetViewVolumeSpacing();
    ForEachVoxel(dims, [&](unsigned x, unsigned y, unsigned z, std::size_t voxel) {
        float value = values[voxel];
        if (!counts(value))
            return;
        // Grid indices become view-volume units: with grid spacing 100 and a view spacing of 25, x
        // = 10 is placed at 40.
        Expressor& point = points.Add(x * (spacing[0] / viewSpacing[0]), y * (spacing[1] / viewSpacing[1]),
                                      z * (spacing[2] / viewSpacing[2]));
        float fraction = value / maximum;
        // With maximum 8 and value 7, fraction is 0.875, density 0.875 × 0.15686 × 1000 × 0.5 ≈
        // 68.6 and intensity min(0.375 × 2, 1) × 255 = 191.25.
        point.density = fraction * 0.15686f * 1000.0f * 0.5f;
        point.intensity = std::min(std::max(fraction - 0.5f, 0.0f) * 2.0f, 1.0f) * 255.0f;
    });
    // values is moved out only after the voxel walk has finished reading it.
    if (UserPreferences::Instance()->GetVolumeRenderingActive())
        volumeBuffer = std::move(values);
}
