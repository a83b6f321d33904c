#pragma once

#include "scene/volumes/VolumeLayers.h"

#include <memory>
#include <string>
#include <vector>

// Volume layers that only write what is asked of them, one line a call, into
// their factory's log; a render also notes whether clip planes and blending
// were on.
class RecordingVolumeLayerFactory : public VolumeLayerFactory
{
public:
    std::shared_ptr<SeedLayer> CreateSeedLayer(SeedLayerKind kind, SpaceScene* view, AtlasSpace* space) override;
    std::shared_ptr<ProjectionMapLayer> CreateProjectionMap(SpaceScene* view) override;
    std::shared_ptr<VolumeLayer> CreateDataSetVolume(SpaceScene* view) override;
    std::shared_ptr<VolumeLayer> CreateReferenceVolume(SpaceScene* view, Image3d* nissl) override;

    // The lines that start with `prefix`.
    std::vector<std::string> Lines(const std::string& prefix) const;

    std::vector<std::string> log;
    // What the seed and projection layers report from IsAvailable.
    bool available = false;
    // The window depth the data-set volume reports at every pixel.
    float volumeDepth = 1.0f;
    // The site every ray meets on the projection map, when it meets one.
    bool injectionSiteHit = false;
    InjectionSite injectionSite;
};

// "clip on" when any clip plane is enabled, then "blend on" or "blend off".
std::string DescribeClipAndBlend();
