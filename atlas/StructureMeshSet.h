#pragma once

#include <filesystem>
#include <functional>
#include <memory>

class Atlas;
class AtlasSpace;
struct BrainStructure;

// The structure meshes of one atlas space. The scene library draws them; the
// atlas layer only creates, keeps and deletes them, through the factory that
// the program installs at start-up. Without one (headless tools and tests) a
// space has no mesh set.
class StructureMeshSet
{
public:
    virtual ~StructureMeshSet() = default;

    // The centre of the structure's mesh in atlas coordinates, or of the
    // nearest ancestor's that has one; null for a null structure.
    virtual const float* GetStructureCenter(const BrainStructure* structure) = 0;

    // Whether any space of the atlas has a mesh file for the structure, with
    // any of the mesh extensions. Asks only the file system; a link counts by
    // what it leads to, so a dangling one is no mesh. An error of the file
    // system (a folder that cannot be searched, a link that leads in a
    // circle) leaves as std::filesystem::filesystem_error: the answer is
    // unknown, not no.
    static bool MeshFileExists(const BrainStructure* structure, Atlas* atlas);
    // Whether a mesh file stands at the path, as above.
    static bool MeshPathExists(const std::filesystem::path& path);
};

using StructureMeshSetFactory = std::function<std::unique_ptr<StructureMeshSet>(AtlasSpace*)>;

void SetStructureMeshSetFactory(StructureMeshSetFactory factory);
std::unique_ptr<StructureMeshSet> CreateStructureMeshSet(AtlasSpace* space);
