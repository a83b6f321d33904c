/*
 * Hands the mesh-set and stream-line setters lambdas that build BrainMeshSet and
 * DrawableStreamLines objects.
 */
#include "scene/renderer/SceneFactories.h"

#include "data/ProjectionStreamLinesFactory.h"
#include "scene/layers/BrainMeshSet.h"
#include "scene/layers/DrawableStreamLines.h"

#include <memory>

void InstallSceneFactories()
{
    SetStructureMeshSetFactory([](AtlasSpace* space) { return std::make_unique<BrainMeshSet>(space); });
    SetProjectionStreamLinesFactory([] { return std::make_shared<DrawableStreamLines>(); });
}
