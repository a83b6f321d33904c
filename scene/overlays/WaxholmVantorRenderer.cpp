/*
 * Loads the resampling library and creates one resampler from the space's three transform files at
 * construction. It maps seed points to the service grid through the space, and resamples each
 * received grid volume into a fixed output buffer before handing it to the volume layer. The
 * library's functions must be found before the resampler is created. The destructor body frees the
 * resampler before the library handle member is released. Any construction failure throws.
 */
#include "scene/overlays/WaxholmVantorRenderer.h"

#include "atlas/AtlasSpace.h"
#include "core/Folders.h"
#include "platform/SharedLibrary.h"
#include "scene/common/SpaceScene.h"
#include "scene/volumes/VolumeLayers.h"

#include <filesystem>
#include <stdexcept>
#include <utility>

namespace {

// The resampling library's spacings are in mm: the grid's 200 µm on both
// sides.
constexpr float kResamplingSpacing[3] = {0.2f, 0.2f, 0.2f};

}

WaxholmVantorRenderer::WaxholmVantorRenderer(SpaceScene* view, AtlasSpace* space)
    : VantorRenderer(view), space(space)
{
    Construct();
}

WaxholmVantorRenderer::WaxholmVantorRenderer(SpaceScene* view, AtlasSpace* space, std::unique_ptr<VolumeLayer> volume)
    : VantorRenderer(view, std::move(volume)), space(space)
{
    Construct();
}

void WaxholmVantorRenderer::Construct()
{
    LoadTransformLibrary();
    // The output buffer is sized once and reused by every resampling: 56 x 111 x 56 = 348,096
    // floats.
    LargeVector<float>(std::size_t{outputDimensions[0]} * outputDimensions[1] * outputDimensions[2])
        .swap(outputBuffer);
    const std::filesystem::path transforms = space->GetDirectory() / "Transforms";
    // The files go in the order of the library's parameters: permute-and-flip, then affine, then
    // B-spline.
    resampler = createResampler((transforms / "PermuteAndFlipTransform.meta").c_str(),
                                (transforms / "AffineTransform.meta").c_str(),
                                (transforms / "BSplineTransform.meta").c_str());
    if (!resampler)
        throw std::runtime_error("Could not create image resampler.");
}

WaxholmVantorRenderer::~WaxholmVantorRenderer()
{
    if (resampler)
        destroyResampler(resampler);
}

void WaxholmVantorRenderer::LoadTransformLibrary()
{
    // The library is looked up only in the program data folder, and a missing file is reported as
    // an exception, not as a null layer.
    library = SharedLibrary::Open(GetProgramDataDirectory() + "ItkTransform.so");
    if (!library)
        throw std::runtime_error("Transform library not available.");
    createResampler = reinterpret_cast<CreateResamplerFunction>(library->FindSymbol("CreateResampler"));
    destroyResampler = reinterpret_cast<DestroyResamplerFunction>(library->FindSymbol("DestroyResampler"));
    resample = reinterpret_cast<ResampleFunction>(library->FindSymbol("Resample"));
    if (!createResampler || !destroyResampler || !resample)
        throw std::runtime_error("Transform library functions not available.");
}

bool WaxholmVantorRenderer::ComputeSeedVoxel(const float point[3], unsigned seedOut[3])
{
    const unsigned* dimensions = space->GetDimensions();
    int grid[3];
    // Each coordinate of point is a 0..1 fraction scaled by the space's dimensions. For example,
    // 0.5 on an axis of 114 voxels gives 57.0. The space's mapping may decline the position, and
    // then no seed is asked for.
    if (!space->MapToVantorGrid(static_cast<float>(dimensions[0]) * point[0],
                                static_cast<float>(dimensions[1]) * point[1],
                                static_cast<float>(dimensions[2]) * point[2], &grid[0], &grid[1], &grid[2]))
        return false;
    for (int axis = 0; axis < 3; ++axis)
        seedOut[axis] = static_cast<unsigned>(grid[axis]);
    return true;
}

void WaxholmVantorRenderer::UpdateVolume()
{
    // A failed resampling keeps the previous volume on screen.
    if (!resample(resampler, volumeBuffer.data(), gridDimensions, kResamplingSpacing, outputBuffer.data(),
                  outputDimensions, kResamplingSpacing, 0))
        return;
    // The resampling runs even without a volume layer, so outputBuffer always holds the last
    // successful result.
    if (!volumeRenderer)
        return;
    const int dimensions[3] = {static_cast<int>(outputDimensions[0]), static_cast<int>(outputDimensions[1]),
                               static_cast<int>(outputDimensions[2])};
    // The layer takes int dimensions, so the unsigned output dimensions are converted first.
    volumeRenderer->SetVolume(outputBuffer.data(), dimensions, gridSpacing, 1.0f, true, false);
}
