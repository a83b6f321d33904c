/*
 * Loads a projection archive: an optional injection mask, optional stream lines and optional
 * density and intensity volumes, all on one grid, become the volume space's expressor table. A
 * density-only load makes points from density voxels alone. A full load puts one point per stream
 * line first, then density points, then injection-mask points; BuildStructureValues relies on this
 * order to pair the first table entries with lines. The voxel buffers are released before the
 * structure groups are built at the archive grid's resolution.
 */
#include "data/GeneExpression.h"

#include "atlas/AtlasSpace.h"
#include "atlas/MetaImageHeader.h"
#include "core/LargeBuffer.h"
#include "core/MemoryStreamRef.h"
#include "core/UserPreferences.h"
#include "core/ZipReader.h"
#include "data/ArchiveEntries.h"
#include "data/DataSetErrors.h"
#include "data/DensityScale.h"
#include "data/ExpressorFiller.h"
#include "data/ProjectionStreamLinesFactory.h"
#include "data/SectionLocation.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace {

// Negative, so BuildStructureValues leaves mask points out of its intensity statistics, which take
// only non-negative values.
constexpr float kInjectionSite = -16000.0f;

// Voxels are counted above this fraction of the full density or mask value.
bool Counts(float fraction)
{
    // Strictly above: a fraction of exactly 0.1 does not count.
    return fraction > 0.1;
}

// One volume of a projection archive: its grid and its voxels, read
// straight from the raw entry (data-set files are little-endian).
template <class Voxel> struct GridVolume
{
    // Null for a volume without voxels.
    const Voxel* Voxels() const { return voxels.empty() ? nullptr : voxels.data(); }
    // Assigning an empty vector drops the voxels, after which Voxels() returns null.
    void Release() { voxels = LargeVector<Voxel>(); }

    MetaImageHeader grid;
    LargeVector<Voxel> voxels;
};

static_assert(std::endian::native == std::endian::little);

bool SameDimensions(const MetaImageHeader& a, const MetaImageHeader& b)
{
    // Only the dimensions are compared; spacings may differ.
    return std::equal(std::begin(a.dimensions), std::end(a.dimensions), std::begin(b.dimensions));
}

// The volume of a projection archive whose header entry exists, or one
// without voxels. Every volume of an archive must lie on the grid of the
// first one read: the voxels of all of them are walked with one index.
template <class Voxel>
GridVolume<Voxel> ReadGridVolume(ZipReader& archive, const char* headerName, const char* dataName,
                                 const char* missingText, const char* sizeText, const MetaImageHeader* grid)
{
    GridVolume<Voxel> volume;
    const ZipEntry* header = archive.FindEntry(headerName);
    // A missing header is not an error here; the caller decides whether the volume was required.
    if (!header)
        return volume;
    MetaImageEntry entry = FindMetaImageEntry(archive, *header, dataName, sizeof(Voxel), missingText, sizeText);
    // The first volume read has no grid to match; each later one throws sizeText on a dimension
    // mismatch.
    if (grid && !SameDimensions(*grid, entry.header))
        throw std::runtime_error(sizeText);
    volume.grid = entry.header;
    volume.voxels.resize(entry.voxelCount);
    // The entry's bytes are copied raw into the voxel array.
    archive.ExtractEntry(*entry.data, reinterpret_cast<unsigned char*>(volume.voxels.data()));
    return volume;
}

std::shared_ptr<ProjectionStreamLines> ReadStreamLines(ZipReader& archive)
{
    const ZipEntry* entry = archive.FindEntry("streamlines.sl");
    if (!entry)
        return nullptr;
    // The whole entry is held in memory while the lines are parsed from it.
    LargeVector<unsigned char> bytes(entry->uncompressedSize);
    archive.ExtractEntry(*entry, bytes.data());
    MemoryStreamRef stream(bytes.data(), bytes.size());
    std::shared_ptr<ProjectionStreamLines> lines = CreateProjectionStreamLines();
    lines->Read(stream);
    return lines;
}

}

void GeneExpression::KeepDensityVolume(const unsigned short* densities, std::size_t voxelCount)
{
    volumeBuffer.resize(voxelCount);
    std::transform(densities, densities + voxelCount, volumeBuffer.begin(),
                   [](unsigned short value) { return value * kDensityScale; });
    // The densities are stored already scaled, so the volume needs no further scale.
    volumeScale = 1.0f;
}

void GeneExpression::LoadProjectionVolumes(ZipReader& archive, bool densityOnly)
{
    projection = true;
    AtlasSpace* space = GetVolumeSpace();
    const float* viewSpacing = space->GetViewVolumeSpacing();

    // grid follows the last volume that was present, so each volume is checked against the one
    // read before it.
    const MetaImageHeader* grid = nullptr;
    GridVolume<float> mask = ReadGridVolume<float>(archive, "injection_mask.mhd", "injection_mask.raw",
                                                   kInjectionMaskNotFound, kInvalidInjectionMask, grid);
    if (!mask.voxels.empty())
        grid = &mask.grid;
    std::shared_ptr<ProjectionStreamLines> lines = ReadStreamLines(archive);
    GridVolume<unsigned short> density = ReadGridVolume<unsigned short>(
        archive, "density.mhd", "density.raw", kInvalidDensityVolume, kInvalidDensityVolume, grid);
    if (!density.voxels.empty())
        grid = &density.grid;
    GridVolume<float> intensity = ReadGridVolume<float>(archive, "intensity.mhd", "intensity.raw",
                                                        kInvalidIntensityVolume, kInvalidIntensityVolume, grid);
    if (!intensity.voxels.empty())
        grid = &intensity.grid;
    // Once these checks pass, grid is non-null: a density-only load has density and a full load
    // has the mask.
    if (densityOnly && density.voxels.empty())
        throw std::runtime_error(kDensityHeaderNotFound);
    if (!densityOnly && mask.voxels.empty())
        throw std::runtime_error(kInjectionMaskNotFound);

    unsigned dims[3];
    float spacing[3];
    float ratio[3];
    for (int axis = 0; axis < 3; ++axis) {
        dims[axis] = grid->dimensions[axis];
        spacing[axis] = grid->spacing[axis];
        ratio[axis] = spacing[axis] / viewSpacing[axis];
        gridDimensions[axis] = static_cast<int>(dims[axis]);
        gridSpacing[axis] = spacing[axis];
    }
    // The lines are in voxels of the injection mask; an archive without a
    // mask has them on the grid its volumes share.
    if (lines) {
        const float* lineSpacing = (!mask.voxels.empty() ? mask.grid : *grid).spacing;
        lines->Transform({lineSpacing[0] / viewSpacing[0], lineSpacing[1] / viewSpacing[1],
                          lineSpacing[2] / viewSpacing[2]},
                         {0, 0, 0});
    }
    // The product is taken in size_t so that large grids do not overflow unsigned.
    std::size_t voxelCount = std::size_t(dims[0]) * dims[1] * dims[2];
    const unsigned short* densities = density.Voxels();
    // The density volume is kept only on a full load, only if the archive has one, and only while
    // volume rendering is on.
    if (!densityOnly && densities && UserPreferences::Instance()->GetVolumeRenderingActive())
        KeepDensityVolume(densities, voxelCount);

    // Converts a grid voxel to view-volume units: with a ratio of 4 on an axis, x = 10 lands at
    // 40.
    auto place = [&](ExpressorFiller& points, unsigned x, unsigned y, unsigned z) -> Expressor& {
        return points.Add(x * ratio[0], y * ratio[1], z * ratio[2]);
    };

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
            // Both fields get the same value, twelve times the fraction.
            point.density = point.intensity = fraction * 12.0f;
        });
        // The table holds density voxels only: no point starts a line.
        SetStreamLines(space, lines, 0);
    } else {
        const float* intensities = intensity.Voxels();
        const float* maskValues = mask.Voxels();
        auto densityCounts = [&](std::size_t voxel) {
            // A density point needs both volumes: its density must count and its intensity must be
            // non-zero. Without either volume, only mask and line points are made.
            return densities && intensities && Counts(densities[voxel] * kDensityScale) && intensities[voxel] != 0.0f;
        };
        std::size_t lineCount = lines ? lines->GetLines().size() : 0;
        // One slot is reserved for each line start, ahead of the voxel points.
        std::size_t count = lineCount;
        for (std::size_t voxel = 0; voxel < voxelCount; ++voxel)
            count += (densityCounts(voxel) ? 1 : 0) + (Counts(maskValues[voxel]) ? 1 : 0);
        ExpressorFiller points(ResetExpressors(space, count));

        for (std::size_t i = 0; i < lineCount; ++i) {
            const StreamLine& line = lines->GetLines()[i];
            // An empty line still adds a default point, so every line keeps one table entry and
            // the index pairing holds.
            StreamLinePoint start = line.empty() ? StreamLinePoint{} : line.front();
            Expressor& point = points.Add(start.position.x, start.position.y, start.position.z);
            point.density = start.a * 1000.0f;
            point.intensity = start.b;
            // Line points are already in view units; multiplied by the view spacing they give the
            // same physical position that x × spacing gives the voxels below.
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
        // lineCount tells how many leading table entries are line starts.
        SetStreamLines(space, lines, lineCount);
    }
    mask.Release();
    density.Release();
    intensity.Release();
    // This space is grouped here at the archive grid's resolution, so the later call from Load
    // skips it.
    BuildStructureValues(dims, spacing);
}
