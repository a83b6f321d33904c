/*
 * ProbTrackRenderer passes its view, and in the second constructor a volume layer moved in, to
 * VantorRenderer. Seed requests and volume updates do nothing, and ComputeSeedVoxel returns false
 * without writing the voxel.
 */
#include "scene/ProbTrackRenderer.h"

#include "scene/BrainSceneView.h"
#include "scene/VolumeLayers.h"

ProbTrackRenderer::ProbTrackRenderer(BrainSceneView* view) : VantorRenderer(view) {}

ProbTrackRenderer::ProbTrackRenderer(SpaceScene* view, std::unique_ptr<VolumeLayer> volume)
    : VantorRenderer(view, std::move(volume))
{
}

ProbTrackRenderer::~ProbTrackRenderer() = default;

void ProbTrackRenderer::RequestSeed(const float[3]) {}

bool ProbTrackRenderer::ComputeSeedVoxel(const float[3], unsigned[3])
{
    return false;
}

void ProbTrackRenderer::UpdateVolume() {}
