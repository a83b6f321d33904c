#pragma once

#include "scene/volumes/VolumeLayers.h"

// Makes the ray-cast volumes and the seed overlays of a space's scene: the
// seed overlay by its kind, the projection map and the data-set and reference
// volumes.
class SceneVolumeLayerFactory : public VolumeLayerFactory
{
public:
    std::shared_ptr<SeedLayer> CreateSeedLayer(SeedLayerKind kind, SpaceScene* view, AtlasSpace* space) override;
    std::shared_ptr<ProjectionMapLayer> CreateProjectionMap(SpaceScene* view) override;
    std::shared_ptr<VolumeLayer> CreateDataSetVolume(SpaceScene* view) override;
    std::shared_ptr<VolumeLayer> CreateReferenceVolume(SpaceScene* view, Image3d* nissl) override;
};

// Installs a process-wide SceneVolumeLayerFactory. The program calls it once
// at start-up, before the first atlas window opens.
void InstallVolumeLayerFactory();
