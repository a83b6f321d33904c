#include "data/GeneExpression.h"

#include "atlas/AtlasSpace.h"
#include "atlas/Image3d.h"
#include "core/MemoryStream.h"
#include "core/ZipReader.h"
#include "data/ArchiveEntries.h"
#include "data/DataSetErrors.h"
#include "data/ExpressorFiller.h"
#include "data/ProjectionStreamLinesFactory.h"
#include "data/SectionLocation.h"

#include <stdexcept>

namespace {

constexpr float kDensityScale = 1.0f / 65536.0f;
constexpr float kInjectionSite = -16000.0f;

// Voxels are counted above this fraction of the full density or mask value.
bool Counts(float fraction)
{
    return fraction > 0.1;
}

bool SameDimensions(const Image3d& a, const Image3d& b)
{
    for (int axis = 0; axis < 3; ++axis) {
        if (a.GetDimension(axis) != b.GetDimension(axis))
            return false;
    }
    return true;
}

// The volume of a projection archive whose header entry exists, or null.
// Every volume of an archive must lie on the grid of the first one read:
// the voxels of all of them are walked with one index.
std::unique_ptr<Image3d> ReadGridVolume(ZipReader& archive, const char* headerName, const char* dataName,
                                        const std::type_info& type, const char* missingText, const char* sizeText,
                                        const Image3d*& grid)
{
    const ZipEntry* header = archive.FindEntry(headerName);
    if (!header)
        return nullptr;
    std::unique_ptr<Image3d> volume = ExtractMetaImageVolume(archive, *header, dataName, type, missingText, sizeText);
    if (grid && !SameDimensions(*grid, *volume))
        throw std::runtime_error(sizeText);
    grid = volume.get();
    return volume;
}

std::shared_ptr<ProjectionStreamLines> ReadStreamLines(ZipReader& archive)
{
    const ZipEntry* entry = archive.FindEntry("streamlines.sl");
    if (!entry)
        return nullptr;
    MemoryStream stream(entry->uncompressedSize);
    archive.ExtractEntry(*entry, stream.Data());
    std::shared_ptr<ProjectionStreamLines> lines = CreateProjectionStreamLines();
    lines->Read(stream);
    return lines;
}

}

void GeneExpression::LoadProjectionVolumes(ZipReader& archive, bool densityOnly)
{
    projection = true;
    AtlasSpace* space = GetVolumeSpace();
    const float* viewSpacing = space->GetViewVolumeSpacing();

    const Image3d* grid = nullptr;
    std::unique_ptr<Image3d> mask = ReadGridVolume(archive, "injection_mask.mhd", "injection_mask.raw", typeid(float),
                                                   kInjectionMaskNotFound, kInvalidInjectionMask, grid);
    std::shared_ptr<ProjectionStreamLines> lines = ReadStreamLines(archive);
    std::unique_ptr<Image3d> density = ReadGridVolume(archive, "density.mhd", "density.raw", typeid(unsigned short),
                                                      kInvalidDensityVolume, kInvalidDensityVolume, grid);
    std::unique_ptr<Image3d> intensity = ReadGridVolume(archive, "intensity.mhd", "intensity.raw", typeid(float),
                                                        kInvalidIntensityVolume, kInvalidIntensityVolume, grid);
    if (densityOnly && !density)
        throw std::runtime_error(kDensityHeaderNotFound);
    if (!densityOnly && !mask)
        throw std::runtime_error(kInjectionMaskNotFound);

    unsigned dims[3];
    float spacing[3];
    float ratio[3];
    for (int axis = 0; axis < 3; ++axis) {
        dims[axis] = grid->GetDimension(axis);
        spacing[axis] = grid->GetSpacingComponent(axis);
        ratio[axis] = spacing[axis] / viewSpacing[axis];
        gridDimensions[axis] = static_cast<int>(dims[axis]);
        gridSpacing[axis] = spacing[axis];
    }
    // The lines are in voxels of the injection mask; an archive without a
    // mask has them on the grid its volumes share.
    if (lines) {
        const Image3d* lineGrid = mask ? mask.get() : grid;
        lines->Transform({lineGrid->GetSpacingComponent(0) / viewSpacing[0],
                          lineGrid->GetSpacingComponent(1) / viewSpacing[1],
                          lineGrid->GetSpacingComponent(2) / viewSpacing[2]},
                         {0, 0, 0});
    }
    auto place = [&](ExpressorFiller& points, unsigned x, unsigned y, unsigned z) -> Expressor& {
        return points.Add(x * ratio[0], y * ratio[1], z * ratio[2]);
    };
    std::size_t voxelCount = grid->GetVoxelCount();
    auto* densities = density ? static_cast<const unsigned short*>(density->ConstData()) : nullptr;

    if (densityOnly) {
        std::size_t count = 0;
        for (std::size_t voxel = 0; voxel < voxelCount; ++voxel)
            count += Counts(densities[voxel] * kDensityScale) ? 1 : 0;
        ExpressorFiller points(ResetExpressors(space, count));
        ForEachVoxel(dims, [&](unsigned x, unsigned y, unsigned z, std::size_t voxel) {
            float fraction = densities[voxel] * kDensityScale;
            if (!Counts(fraction))
                return;
            Expressor& point = place(points, x, y, z);
            point.density = point.intensity = fraction * 12.0f;
        });
        // The table holds density voxels only: no point starts a line.
        SetStreamLines(space, lines, 0);
    } else {
        auto* intensities = intensity ? static_cast<const float*>(intensity->ConstData()) : nullptr;
        auto* maskValues = static_cast<const float*>(mask->ConstData());
        auto densityCounts = [&](std::size_t voxel) {
            return densities && intensities && Counts(densities[voxel] * kDensityScale) && intensities[voxel] != 0.0f;
        };
        std::size_t lineCount = lines ? lines->GetLines().size() : 0;
        std::size_t count = lineCount;
        for (std::size_t voxel = 0; voxel < voxelCount; ++voxel)
            count += (densityCounts(voxel) ? 1 : 0) + (Counts(maskValues[voxel]) ? 1 : 0);
        ExpressorFiller points(ResetExpressors(space, count));

        for (std::size_t i = 0; i < lineCount; ++i) {
            const StreamLine& line = lines->GetLines()[i];
            StreamLinePoint start = line.empty() ? StreamLinePoint{} : line.front();
            Expressor& point = points.Add(start.position.x, start.position.y, start.position.z);
            point.density = start.a * 1000.0f;
            point.intensity = start.b;
            LocateOnSection(imageSeries, point.x * viewSpacing[0], point.y * viewSpacing[1],
                            point.z * viewSpacing[2], &point);
        }
        ForEachVoxel(dims, [&](unsigned x, unsigned y, unsigned z, std::size_t voxel) {
            if (!densityCounts(voxel))
                return;
            Expressor& point = place(points, x, y, z);
            point.density = densities[voxel] * kDensityScale * 1000.0f;
            point.intensity = intensities[voxel];
            LocateOnSection(imageSeries, x * spacing[0], y * spacing[1], z * spacing[2], &point);
        });
        ForEachVoxel(dims, [&](unsigned x, unsigned y, unsigned z, std::size_t voxel) {
            if (!Counts(maskValues[voxel]))
                return;
            Expressor& point = place(points, x, y, z);
            point.density = maskValues[voxel] * 1000.0f;
            point.intensity = kInjectionSite;
            LocateOnSection(imageSeries, x * spacing[0], y * spacing[1], z * spacing[2], &point);
        });
        SetStreamLines(space, lines, lineCount);
    }
    mask.reset();
    density.reset();
    intensity.reset();
    BuildStructureValues(dims, spacing);
}
