/*
 * Holds the single installed volume layer factory in a file-scope pointer.
 */
#include "scene/volumes/VolumeLayers.h"

namespace {
VolumeLayerFactory* installedFactory = nullptr;
}

VolumeLayerFactory* GetVolumeLayerFactory()
{
    return installedFactory;
}

void SetVolumeLayerFactory(VolumeLayerFactory* factory)
{
    installedFactory = factory;
}
