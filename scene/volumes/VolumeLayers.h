#pragma once

#include "core/Vector3.h"

#include <memory>
#include <vector>

class AtlasSpace;
class Image3d;
class SpaceScene;

// A ray-cast volume drawn over a space's scene: the space's reference volume,
// or the combined volumes of the visible data sets.
class VolumeLayer
{
public:
    virtual ~VolumeLayer() = default;

    virtual void Render() = 0;
    // Adds a data set's voxels (value x scale x 255 as a byte, combined by the
    // per-voxel maximum), or replaces what the layer holds. Throws when the
    // size or spacing differs from the volume already held.
    virtual void SetVolume(const float* values, const int dimensions[3], const float spacing[3], float displayScale,
                           bool replace, bool colourMap) = 0;
    virtual void DetachVolume() = 0;
    // Maps voxel bytes low..high onto outLow..outHigh.
    virtual void SetTransferWindow(int low, int high, int outLow, int outHigh) = 0;
    // The window depth (0 to 1) of the volume at a pixel, y upwards, in the
    // viewport and transform that are current.
    virtual float PickDepth(int x, int y) = 0;
};

// The overlay computed around the seed point: a seed-correlation volume, a
// tractography volume or a resampled standard-space volume.
class SeedLayer
{
public:
    virtual ~SeedLayer() = default;

    virtual void Render() = 0;
    // The seed in 0..1 per axis of the space.
    virtual void RequestSeed(const float position[3]) = 0;
    // True when the overlay holds something to show.
    virtual bool IsAvailable() = 0;
    virtual void SetDisplayWindow(int low, int high, int outLow, int outHigh) = 0;
    virtual float PickDepth(int x, int y) = 0;
};

// An injection site of the projection map: the experiment that showed it
// and the path of its stream line, in the space's voxel coordinates.
struct InjectionSite
{
    int experimentId = 0;
    std::vector<Vector3> path;
};

// The projections of the injection experiments near the seed. The seed
// layer is a virtual base, so that a projection map can share the plumbing
// of another seed layer.
class ProjectionMapLayer : public virtual SeedLayer
{
public:
    // False when the ray meets no site.
    virtual bool PickInjectionSite(const Vector3& origin, const Vector3& direction, InjectionSite* site) = 0;
};

// Which seed overlay an atlas has.
enum class SeedLayerKind
{
    Correlation,
    Tractography,
    StandardSpace,
};

// Makes the volume layers of a space's scene. Until one is installed no
// volume layer exists, whatever the preferences say.
class VolumeLayerFactory
{
public:
    virtual ~VolumeLayerFactory() = default;

    virtual std::shared_ptr<SeedLayer> CreateSeedLayer(SeedLayerKind kind, SpaceScene* view, AtlasSpace* space) = 0;
    virtual std::shared_ptr<ProjectionMapLayer> CreateProjectionMap(SpaceScene* view) = 0;
    virtual std::shared_ptr<VolumeLayer> CreateDataSetVolume(SpaceScene* view) = 0;
    virtual std::shared_ptr<VolumeLayer> CreateReferenceVolume(SpaceScene* view, Image3d* nissl) = 0;
};

// Null when none is installed. The factory is not owned.
VolumeLayerFactory* GetVolumeLayerFactory();
void SetVolumeLayerFactory(VolumeLayerFactory* factory);
