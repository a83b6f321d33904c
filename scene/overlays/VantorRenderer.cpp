/*
 * Shows the seed correlation volume for a point. RequestSeed turns the point into a seed, builds
 * the service URL and starts a download; DownloadComplete extracts the volume into the voxel
 * buffer and passes it to the volume display. The grid set at construction fixes both the buffer
 * size and the size the archive entry must have. Only one transfer is held at a time: starting a
 * new one cancels the old, and the destructor cancels any left. Subclasses reuse the seed and
 * transfer steps and replace the request and the display.
 */
#include "scene/overlays/VantorRenderer.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "core/FloatLimits.h"
#include "core/NetFile.h"
#include "data/BrainExpressionModel.h"
#include "scene/common/SpaceScene.h"
#include "scene/overlays/CorrelationArchive.h"
#include "scene/overlays/SeedVoxel.h"
#include "scene/overlays/VantorUrl.h"
#include "scene/overlays/VantorValueRanges.h"
#include "scene/volumes/VolumeRenderer.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

constexpr int kStandardSpaceAtlas = 50000;
constexpr int kDevelopingAtlas = 350;
constexpr unsigned kStandardSpaceGrid[3] = {67, 41, 58};
constexpr float kStandardSpaceSpacing = 200.0f;

bool UsesSeedSpaceGrid(int atlasId)
{
    return atlasId == 310 || atlasId == 350 || atlasId == 378;
}

}

// The default display is a VolumeRenderer on the same scene.
VantorRenderer::VantorRenderer(SpaceScene* view) : VantorRenderer(view, std::make_unique<VolumeRenderer>(view))
{
}

VantorRenderer::VantorRenderer(SpaceScene* scene, std::unique_ptr<VolumeLayer> volume)
    : view(scene), volumeRenderer(std::move(volume))
{
    AtlasSpace* space = RequireAtlasSpace(scene);
    // Atlas 50000 uses a fixed 67 x 41 x 58 grid of spacing 200; every other atlas uses its
    // space's dimensions and view spacing.
    if (space->GetAtlas()->GetId() == kStandardSpaceAtlas)
    {
        const float spacing[3] = {kStandardSpaceSpacing, kStandardSpaceSpacing, kStandardSpaceSpacing};
        SetGrid(kStandardSpaceGrid, spacing);
    }
    else
        SetGrid(space->GetDimensions(), space->GetViewVolumeSpacing());
}

VantorRenderer::VantorRenderer() = default;

VantorRenderer::~VantorRenderer()
{
    CancelTransfer();
}

AtlasSpace* VantorRenderer::RequireAtlasSpace(SpaceScene* scene)
{
    AtlasSpace* space = scene ? scene->GetAtlasSpace() : nullptr;
    if (!space)
        throw std::invalid_argument("Atlas space required for Vantor renderer");
    if (!space->GetAtlas())
        throw std::invalid_argument("Atlas required for Vantor renderer");
    return space;
}

void VantorRenderer::SetGrid(const unsigned dimensions[3], const float spacing[3])
{
    std::copy(dimensions, dimensions + 3, gridDimensions);
    std::copy(spacing, spacing + 3, gridSpacing);
    // A fresh buffer is zero without touching its pages.
    LargeVector<float>(GetGridVoxelCount()).swap(volumeBuffer);
}

std::uint64_t VantorRenderer::GetGridVoxelCount() const
{
    // Widened to 64 bits before multiplying, since a product of three unsigned dimensions can pass
    // 32 bits; 128 x 128 x 68 is 1114112 voxels.
    return std::uint64_t{gridDimensions[0]} * gridDimensions[1] * gridDimensions[2];
}

void VantorRenderer::SetTransferOpener(TransferOpener opener)
{
    openTransfer = std::move(opener);
}

void VantorRenderer::DownloadComplete(const unsigned char* data, int length)
{
    // The transfer has finished, so CancelTransfer later has nothing to cancel.
    pendingTransfer = nullptr;
    try
    {
        // The entry must hold exactly the buffer's bytes, one float per voxel: 159326 voxels, or
        // 637304 bytes, for the 67 x 41 x 58 grid.
        ReadCorrelationArchive(data, length, reinterpret_cast<unsigned char*>(volumeBuffer.data()),
                               volumeBuffer.size() * sizeof(float));
        UpdateVolume();
        view->Redraw();
    }
    catch (const std::exception&)
    {
        // The service's faults are not the user's: the volume shown stays.
    }
}

void VantorRenderer::DownloadFailed(const std::string&)
{
    pendingTransfer = nullptr;
    // A failed download keeps the volume already shown.
    view->Redraw();
}

void VantorRenderer::Render()
{
    if (volumeRenderer)
        volumeRenderer->Render();
}

float VantorRenderer::PickDepth(int x, int y)
{
    return volumeRenderer ? volumeRenderer->PickDepth(x, y) : 1.0f;
}

bool VantorRenderer::IsNewSeed(const float point[3], unsigned seedOut[3])
{
    if (!view->GetModel()->GetSeedSpace() || !view->IsVisible())
        return false;
    if (!ComputeSeedVoxel(point, seedOut))
        return false;
    // A seed equal to the last one requested is not new; `seedOut` is filled either way once the
    // voxel has been computed.
    return !std::equal(seedOut, seedOut + 3, seed);
}

void VantorRenderer::RequestSeed(const float point[3])
{
    unsigned next[3];
    if (!IsNewSeed(point, next))
        return;
    AtlasSpace* seedSpace = view->GetModel()->GetSeedSpace();
    AtlasSpace* viewSpace = view->GetAtlasSpace();
    Atlas* atlas = viewSpace->GetAtlas();
    const std::string url =
        MakeVantorUrl(atlas->GetId(), atlas->GetBaseUrl(""), seedSpace->GetName(), viewSpace->GetName(), next);
    // An empty URL asks for nothing and leaves the stored seed unchanged.
    if (url.empty())
        return;
    StartTransfer(url, "Could not connect to Vantor server.");
    // The seed is recorded only after the transfer has started, so after a failed connection the
    // point is tried again.
    std::copy(next, next + 3, seed);
}

void VantorRenderer::StartTransfer(const std::string& url, const char* failure)
{
    // The old transfer is cancelled first, so only the latest request can complete.
    CancelTransfer();
    // An opener set with SetTransferOpener takes the place of NetFile::Open.
    pendingTransfer = openTransfer ? openTransfer(url, this, true) : NetFile::Open(url, this, true);
    if (!pendingTransfer)
        throw std::runtime_error(failure);
}

void VantorRenderer::CancelTransfer()
{
    if (NetFile* running = std::exchange(pendingTransfer, nullptr))
        running->Cancel();
}

void VantorRenderer::SetDisplayWindow(int low, int high, int low2, int high2)
{
    if (!volumeRenderer)
        return;
    const float range = valueMaximum - valueMinimum;
    auto toValue = [&](int level) {
        // Levels 0..255 are mapped into the value range and back to 0..255. With a range of 0.1 to
        // 0.5, level 255 gives 0.5 * 255, truncated to 127, and level 0 gives 25.
        return TruncateToInt((static_cast<float>(level) / 255.0f * range + valueMinimum) * 255.0f);
    };
    volumeRenderer->SetTransferWindow(toValue(low), toValue(high), low2, high2);
}

bool VantorRenderer::IsAvailable()
{
    return true;
}

bool VantorRenderer::ComputeSeedVoxel(const float point[3], unsigned seedOut[3])
{
    AtlasSpace* space = view ? view->GetAtlasSpace() : nullptr;
    if (!space || !space->GetAtlas())
        return false;
    const unsigned* dimensions = gridDimensions;
    const float* spacing = gridSpacing;
    // Atlases 310, 350 and 378 take the seed space's grid, and the others the renderer's own grid;
    // in both cases seeds are truncated, not rounded.
    if (UsesSeedSpaceGrid(space->GetAtlas()->GetId()))
    {
        AtlasSpace* seedSpace = view->GetModel()->GetSeedSpace();
        if (!seedSpace)
            return false;
        dimensions = seedSpace->GetDimensions();
        spacing = seedSpace->GetViewVolumeSpacing();
    }
    return ComputeGridSeed(point, dimensions, spacing, false, seedOut);
}

void VantorRenderer::UpdateVolume()
{
    if (!volumeRenderer)
        return;
    BrainExpressionModel* model = view->GetModel();
    // Only atlas 350 resets its window from the seed threshold; other atlases leave the display's
    // window as it is.
    if (view->GetAtlasSpace()->GetAtlas()->GetId() == kDevelopingAtlas)
    {
        UpdateValueRange(model->GetSeedSpace(), view->GetAtlasSpace());
        const float* threshold = model->GetSeedThreshold();
        SetDisplayWindow(TruncateToInt(threshold[0]), TruncateToInt(threshold[1]), 0, 255);
    }
    const int dimensions[3] = {static_cast<int>(gridDimensions[0]), static_cast<int>(gridDimensions[1]),
                               static_cast<int>(gridDimensions[2])};
    volumeRenderer->SetVolume(volumeBuffer.data(), dimensions, gridSpacing, 1.0f, true, false);
}

void VantorRenderer::UpdateValueRange(const AtlasSpace* seedSpace, const AtlasSpace* viewSpace)
{
    double low = 0.0;
    double high = 1.0;
    // Spaces beyond the table show the correlations as they are.
    if (!seedSpace || !FindVantorValueRange(seedSpace->GetIndex(), viewSpace->GetIndex(), &low, &high))
    {
        valueMinimum = 0.0f;
        valueMaximum = 1.0f;
        return;
    }
    // The table's range is widened by 10% each way and capped at 1: a low of 0.2 and a high of
    // 0.95 give 0.18 to 1.
    valueMinimum = static_cast<float>(low * 0.9);
    const double top = high * 1.1;
    valueMaximum = top > 1.0 ? 1.0f : static_cast<float>(top);
}
