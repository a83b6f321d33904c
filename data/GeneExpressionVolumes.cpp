/*
 * Loads the expression volumes of a non-projection archive on the volume space's own grid, so each
 * point takes its voxel indices as coordinates. An energy-only load makes one point per non-zero
 * energy byte. A full load reads a 16-bit density and an 8-bit intensity per voxel and makes a
 * point wherever both are non-zero. Both paths count their points before they fill the table.
 */
#include "data/GeneExpression.h"

#include "atlas/AtlasSpace.h"
#include "atlas/VoxelCount.h"
#include "core/LittleEndian.h"
#include "data/ArchiveEntries.h"
#include "data/DataSetErrors.h"
#include "data/DensityScale.h"
#include "data/ExpressorFiller.h"
#include "data/SectionLocation.h"

#include <algorithm>
#include <stdexcept>

void GeneExpression::LoadExpressionVolumes(ZipReader& archive, bool energyOnly)
{
    AtlasSpace* space = GetVolumeSpace();
    const unsigned* dims = space->GetDimensions();
    const float* spacing = space->GetViewVolumeSpacing();
    for (int axis = 0; axis < 3; ++axis) {
        gridDimensions[axis] = static_cast<int>(dims[axis]);
        gridSpacing[axis] = spacing[axis];
    }
    std::size_t voxelCount = 0;
    // The count is checked for two bytes per voxel, the widest element read here.
    if (!CountVoxels(dims, 2, &voxelCount))
        throw std::runtime_error(energyOnly ? kInvalidIntensityVolume : kInvalidDensityVolume);

    if (energyOnly) {
        // Energy is one byte per voxel.
        LargeVector<unsigned char> energy = ExtractSizedEntry(archive, "energy.raw", voxelCount, kInvalidIntensityVolume);
        auto count = static_cast<std::size_t>(std::count_if(energy.begin(), energy.end(), [](unsigned char value) {
            return value > 0;
        }));
        ExpressorFiller points(ResetExpressors(space, count));
        ForEachVoxel(dims, [&](unsigned x, unsigned y, unsigned z, std::size_t voxel) {
            if (energy[voxel] == 0)
                return;
            Expressor& point = points.Add(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
            // Both fields get the raw byte, 1 to 255; points on this path get no section location.
            point.intensity = point.density = energy[voxel];
        });
    } else {
        LargeVector<unsigned char> density =
            ExtractSizedEntry(archive, "density.raw", std::uint64_t(voxelCount) * 2, kInvalidDensityVolume);
        LargeVector<unsigned char> intensity =
            ExtractSizedEntry(archive, "intensity.raw", voxelCount, kInvalidIntensityVolume);
        auto densityAt = [&](std::size_t voxel) { return LittleEndianUInt16(&density[2 * voxel]); };
        // d * 2^-16 * i > 0 exactly when both are non-zero.
        auto counts = [&](std::size_t voxel) { return intensity[voxel] != 0 && densityAt(voxel) != 0; };
        std::size_t count = 0;
        for (std::size_t voxel = 0; voxel < voxelCount; ++voxel)
            count += counts(voxel) ? 1 : 0;
        ExpressorFiller points(ResetExpressors(space, count));
        ForEachVoxel(dims, [&](unsigned x, unsigned y, unsigned z, std::size_t voxel) {
            if (!counts(voxel))
                return;
            Expressor& point = points.Add(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
            point.density = densityAt(voxel) * kDensityScale * 1000.0f;
            point.intensity = intensity[voxel];
            LocateOnSection(imageSeries, point.x * spacing[0], point.y * spacing[1], point.z * spacing[2], &point);
        });
    }
    // Both paths leave the same volume scale.
    volumeScale = 0.02f;
}
