/*
 * Registers factories so that each new structure mesh set is a BrainMeshSet for the given space
 * and each new stream-line set is a DrawableStreamLines.
 */
#include "scene/SceneFactories.h"

#include "data/ProjectionStreamLinesFactory.h"
#include "scene/BrainMeshSet.h"
#include "scene/DrawableStreamLines.h"

#include <memory>

void InstallSceneFactories()
{
    SetStructureMeshSetFactory([](AtlasSpace* space) { return std::make_unique<BrainMeshSet>(space); });
    SetProjectionStreamLinesFactory([] { return std::make_shared<DrawableStreamLines>(); });
}
