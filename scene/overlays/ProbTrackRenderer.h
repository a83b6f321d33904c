#pragma once

#include "scene/overlays/VantorRenderer.h"

#include <memory>

class SpaceScene;
class VolumeLayer;

// The tractography overlay: for the seed voxel it shows the probabilistic
// fibre tracking from that voxel, read from the space's folder of per-seed
// NIfTI volumes instead of asked of a service. The grid is fixed at 128 x
// 128 x 68 voxels of 1000. GUI thread only.
class ProbTrackRenderer : public VantorRenderer
{
public:
    // Throws std::invalid_argument when the view has no space or the space
    // no atlas.
    explicit ProbTrackRenderer(SpaceScene* view);
    // The same on a scene and a volume display of the caller's choosing.
    ProbTrackRenderer(SpaceScene* view, std::unique_ptr<VolumeLayer> volume);
    ~ProbTrackRenderer() override;

    // Reads and shows the seed's volume when its file exists and holds the
    // grid's voxels; otherwise the volume shown stays. The seed is not
    // remembered, so asking again reads the file again.
    void RequestSeed(const float point[3]) override;
    // The fixed grid, except for atlas 350, whose seeds lie on the seed
    // space's grid.
    bool ComputeSeedVoxel(const float point[3], unsigned seed[3]) override;
    void UpdateVolume() override;
};
