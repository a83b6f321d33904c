/*
 * Builds the concrete renderers behind the volume-layer factory interface. Each Create method
 * returns a new renderer bound to the given scene. InstallVolumeLayerFactory registers one
 * function-local static instance through SetVolumeLayerFactory, so the registered pointer stays
 * valid until the program exits.
 */
#include "scene/space/SceneVolumeLayerFactory.h"

#include "scene/overlays/ProbTrackRenderer.h"
#include "scene/overlays/ProjectionMapRenderer.h"
#include "scene/overlays/VantorRenderer.h"
#include "scene/overlays/WaxholmVantorRenderer.h"
#include "scene/volumes/VolumeRenderer.h"

std::shared_ptr<SeedLayer> SceneVolumeLayerFactory::CreateSeedLayer(SeedLayerKind kind, SpaceScene* view,
                                                                    AtlasSpace* space)
{
    // A kind outside the three cases falls through the switch and yields a null layer; only the
    // standard-space overlay also takes the atlas space.
    switch (kind)
    {
    case SeedLayerKind::Correlation:
        return std::make_shared<VantorRenderer>(view);
    case SeedLayerKind::Tractography:
        return std::make_shared<ProbTrackRenderer>(view);
    case SeedLayerKind::StandardSpace:
        return std::make_shared<WaxholmVantorRenderer>(view, space);
    }
    return nullptr;
}

std::shared_ptr<ProjectionMapLayer> SceneVolumeLayerFactory::CreateProjectionMap(SpaceScene* view)
{
    return std::make_shared<ProjectionMapRenderer>(view);
}

std::shared_ptr<VolumeLayer> SceneVolumeLayerFactory::CreateDataSetVolume(SpaceScene* view)
{
    return std::make_shared<VolumeRenderer>(view);
}

std::shared_ptr<VolumeLayer> SceneVolumeLayerFactory::CreateReferenceVolume(SpaceScene* view, Image3d* nissl)
{
    return std::make_shared<VolumeRenderer>(view, nissl);
}

void InstallVolumeLayerFactory()
{
    // A function-local static is built on the first call only, so repeated calls register the same
    // object.
    static SceneVolumeLayerFactory factory;
    SetVolumeLayerFactory(&factory);
}
