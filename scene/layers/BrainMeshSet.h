#pragma once

#include "atlas/StructureMeshSet.h"
#include "core/Vector3.h"
#include "scene/layers/StructureMeshEntry.h"

#include <cstddef>
#include <filesystem>
#include <vector>

class AtlasSpace;
class BrainOntology;
class StructureMask;

// The structure geometry of one atlas space, one entry per ontology record,
// each loaded from the space's "Meshes" folder the first time it is drawn,
// picked or asked for its centre. Shared by every window that shows the
// atlas; GUI thread only.
class BrainMeshSet : public StructureMeshSet
{
public:
    // Loads the atlas's ontology if it was not yet, which may throw.
    explicit BrainMeshSet(AtlasSpace* space);
    ~BrainMeshSet() override;
    BrainMeshSet(const BrainMeshSet&) = delete;
    BrainMeshSet& operator=(const BrainMeshSet&) = delete;

    // Draws the shown structures, loading their meshes on first use. Throws
    // "OpenGL error: could not generate display lists for meshes." when no
    // display list can be made.
    virtual void Draw(const StructureMask& shown, const BrainStructure* highlighted, bool selectionPass, int nameBase);
    // The ray parameter of the chosen hit among the loaded meshes of the
    // shown structures, FLT_MAX when none. With preferInner, a structure
    // nested in the held hit replaces it even when farther along the ray.
    virtual float Pick(const StructureMask& shown, bool preferInner, const Vector3& origin, const Vector3& direction,
                       const float zRange[2], const float xRange[2], const float yRange[2],
                       const BrainStructure** hit);
    const float* GetStructureCenter(const BrainStructure* structure) override;

    const std::vector<StructureMeshEntry>& GetEntries() const { return entries; }
    const float* GetScale() const { return scale; }

private:
    void LoadMesh(std::size_t index, bool compile);
    void LoadGeometry(StructureMeshEntry& entry, const std::filesystem::path& path, int kind);
    void SetCenter(StructureMeshEntry& entry, const Vector3& centroid) const;
    void CompileTriangleMesh(StructureMeshEntry& entry);
    bool IsShown(std::size_t index, const StructureMask& shown, bool volumeActive) const;

    AtlasSpace* space;
    std::vector<StructureMeshEntry> entries;
    std::filesystem::path folder;
    const BrainOntology* ontology;
    float scale[3];
};
