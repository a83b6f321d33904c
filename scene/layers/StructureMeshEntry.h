#pragma once

#include "gl/GLNames.h"
#include "gl/GLObject.h"
#include "gl/GLTriangleMesh.h"

#include <filesystem>
#include <memory>
#include <optional>

struct BrainStructure;

// The geometry of one ontology structure in a mesh set: at most one of a
// drawable object (vertex-coloured mesh or line set) and a triangle mesh.
struct StructureMeshEntry
{
    const BrainStructure* structure = nullptr;
    // Set once the entry has been loaded for drawing.
    bool loaded = false;
    std::shared_ptr<GLObject> object;
    std::shared_ptr<GLTriangleMesh> triangleMesh;
    float center[3] = {0, 0, 0};
    float color[3] = {0, 0, 0};
    // The compiled triangle mesh.
    GLName displayList{GLNameKind::DisplayList};
    // The last write time of a file that failed to load, so that an
    // unchanged broken file is not read again on every frame.
    std::optional<std::filesystem::file_time_type> failedWriteTime;
};
