#pragma once

#include "core/LargeBuffer.h"
#include "scene/overlays/VantorRenderer.h"

#include <memory>

class AtlasSpace;
class SharedLibrary;
class SpaceScene;
class VolumeLayer;

// The standard-space overlay: the correlation service answers on its own 67
// x 41 x 58 grid, and each volume it sends is resampled into the space's 56
// x 111 x 56 grid by the resampling library in the program's data folder,
// through the transform files in the space's "Transforms" folder. The
// library and its resampler are held from construction to destruction. GUI
// thread only.
class WaxholmVantorRenderer : public VantorRenderer
{
public:
    // Throws std::invalid_argument as the base layer does, and
    // std::runtime_error "Transform library not available.", "Transform
    // library functions not available." or "Could not create image
    // resampler.".
    WaxholmVantorRenderer(SpaceScene* view, AtlasSpace* space);
    // The same on a scene and a volume display of the caller's choosing.
    WaxholmVantorRenderer(SpaceScene* view, AtlasSpace* space, std::unique_ptr<VolumeLayer> volume);
    ~WaxholmVantorRenderer() override;

    // The grid position that the space's seed-mapping file gives the seed
    // voxel; false where it gives none.
    bool ComputeSeedVoxel(const float point[3], unsigned seed[3]) override;
    // Resamples the received volume and shows it; when the library reports
    // a failure the volume shown stays.
    void UpdateVolume() override;

private:
    using CreateResamplerFunction = void* (*)(const char* permuteAndFlip, const char* affine, const char* bspline);
    using DestroyResamplerFunction = void (*)(void* resampler);
    using ResampleFunction = int (*)(void* resampler, const float* in, const unsigned inDims[3],
                                     const float inSpacing[3], float* out, const unsigned outDims[3],
                                     const float outSpacing[3], int reserved);

    void Construct();
    void LoadTransformLibrary();

    // The resampled volume, x fastest.
    LargeVector<float> outputBuffer;
    unsigned outputDimensions[3] = {56, 111, 56};
    // Not owned: the space the layer draws in.
    AtlasSpace* space;
    CreateResamplerFunction createResampler = nullptr;
    DestroyResamplerFunction destroyResampler = nullptr;
    ResampleFunction resample = nullptr;
    void* resampler = nullptr;
    std::unique_ptr<SharedLibrary> library;
};
