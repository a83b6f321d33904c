/*
 * WaxholmVantorRenderer passes its view, and in the second constructor a volume layer moved in, to
 * VantorRenderer, and it keeps the atlas space pointer. ComputeSeedVoxel returns false, and the
 * volume, construction and library-loading members do nothing.
 */
#include "scene/WaxholmVantorRenderer.h"

#include "platform/SharedLibrary.h"
#include "scene/BrainSceneView.h"
#include "scene/VolumeLayers.h"

WaxholmVantorRenderer::WaxholmVantorRenderer(BrainSceneView* view, AtlasSpace* space)
    : VantorRenderer(view), space(space)
{
}

WaxholmVantorRenderer::WaxholmVantorRenderer(SpaceScene* view, AtlasSpace* space, std::unique_ptr<VolumeLayer> volume)
    : VantorRenderer(view, std::move(volume)), space(space)
{
}

WaxholmVantorRenderer::~WaxholmVantorRenderer() = default;

bool WaxholmVantorRenderer::ComputeSeedVoxel(const float[3], unsigned[3])
{
    return false;
}

void WaxholmVantorRenderer::UpdateVolume() {}

void WaxholmVantorRenderer::Construct() {}

void WaxholmVantorRenderer::LoadTransformLibrary() {}
