/*
 * Reads per-seed tractography volumes from disk in place of VantorRenderer's correlation download.
 * Both constructors replace the grid the base chose with a fixed 128 x 128 x 68 grid of spacing
 * 1000, which also resizes the voxel buffer. A request turns the point into a seed in grid units,
 * divides it by 1000 to get the voxel that names the file, reads that NIfTI volume into the buffer
 * with ReadLog2Volume and hands the buffer to the volume display.
 */
#include "scene/overlays/ProbTrackRenderer.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/NiftiReader.h"
#include "core/FileHelpers.h"
#include "core/FileStream.h"
#include "scene/common/SpaceScene.h"
#include "scene/overlays/SeedVoxel.h"
#include "scene/overlays/TractographyFile.h"
#include "scene/volumes/VolumeLayers.h"

#include <array>
#include <exception>
#include <utility>

namespace {

constexpr unsigned kTractographyGrid[3] = {128, 128, 68};
constexpr float kTractographySpacing = 1000.0f;
// Seeds in grid units: a voxel is this many units wide.
constexpr unsigned kSeedUnitsPerVoxel = 1000;
constexpr int kDevelopingAtlas = 350;

}

ProbTrackRenderer::ProbTrackRenderer(SpaceScene* view) : VantorRenderer(view)
{
    // The base constructor has already set and sized a grid by atlas; this call replaces that
    // grid, buffer included.
    const float spacing[3] = {kTractographySpacing, kTractographySpacing, kTractographySpacing};
    SetGrid(kTractographyGrid, spacing);
}

ProbTrackRenderer::ProbTrackRenderer(SpaceScene* view, std::unique_ptr<VolumeLayer> volume)
    : VantorRenderer(view, std::move(volume))
{
    const float spacing[3] = {kTractographySpacing, kTractographySpacing, kTractographySpacing};
    SetGrid(kTractographyGrid, spacing);
}

ProbTrackRenderer::~ProbTrackRenderer() = default;

bool ProbTrackRenderer::ComputeSeedVoxel(const float point[3], unsigned seedOut[3])
{
    AtlasSpace* space = view ? view->GetAtlasSpace() : nullptr;
    if (!space || !space->GetAtlas())
        return false;
    // Of the correlation layer's atlases only the developing mouse keeps its
    // seeds on the seed space's grid here.
    if (space->GetAtlas()->GetId() == kDevelopingAtlas)
        return VantorRenderer::ComputeSeedVoxel(point, seedOut);
    return ComputeGridSeed(point, gridDimensions, gridSpacing, false, seedOut);
}

void ProbTrackRenderer::RequestSeed(const float point[3])
{
    unsigned next[3];
    // On the fixed grid `next` is the voxel index times 1000. For example, a point of 0.5 on the
    // first axis gives 64 * 1000 = 64000, and dividing gives back voxel 64.
    if (!IsNewSeed(point, next))
        return;
    const unsigned voxel[3] = {next[0] / kSeedUnitsPerVoxel, next[1] / kSeedUnitsPerVoxel,
                               next[2] / kSeedUnitsPerVoxel};
    const std::string file = TractographyFile(TractographyFolder(*view->GetAtlasSpace()), voxel).string();
    if (!FileExists(file.c_str()))
        return;
    try {
        FileStream stream(file.c_str(), std::ios::in | std::ios::binary);
        NiftiReader reader(&stream);
        const std::array<int, 3> expected = {static_cast<int>(gridDimensions[0]), static_cast<int>(gridDimensions[1]),
                                             static_cast<int>(gridDimensions[2])};
        // A volume of another size would not fit the buffer: it counts as a
        // bad file.
        if (reader.GetDimensions() != expected)
            return;
        reader.ReadLog2Volume(volumeBuffer.data());
        // This is the class's own UpdateVolume, which hands the buffer to the display without the
        // value-range step the base takes for atlas 350.
        UpdateVolume();
        view->Redraw();
    } catch (const std::exception&) {
        // A bad file shows nothing, like a missing one.
    }
}

void ProbTrackRenderer::UpdateVolume()
{
    if (!volumeRenderer)
        return;
    const int dimensions[3] = {static_cast<int>(gridDimensions[0]), static_cast<int>(gridDimensions[1]),
                               static_cast<int>(gridDimensions[2])};
    volumeRenderer->SetVolume(volumeBuffer.data(), dimensions, gridSpacing, 1.0f, true, false);
}
