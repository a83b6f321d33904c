/*
 * Keeps the installed factory for per-space mesh sets and searches every space of an atlas for a
 * structure's mesh file.
 */
#include "atlas/StructureMeshSet.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainStructure.h"

#include <boost/format.hpp>

#include <filesystem>

namespace {

StructureMeshSetFactory& Factory()
{
    // Built on first use, so it exists before any factory is installed.
    static StructureMeshSetFactory factory;
    return factory;
}

}

bool StructureMeshSet::MeshFileExists(const BrainStructure* structure, Atlas* atlas)
{
    if (!structure || !atlas)
        return false;
    for (int i = 0; i < atlas->GetSpaceCount(); ++i) {
        std::filesystem::path meshes = atlas->GetSpace(i)->GetDirectory() / "Meshes";
        for (const char* extension : {"msh", "amsh", "ls"}) {
            // For meshName "Cortex" this tries Cortex.msh, Cortex.amsh, then Cortex.ls in each
            // space's Meshes folder, stopping at the first found.
            std::string name = (boost::format("%1%.%2%") % structure->meshName % extension).str();
            if (MeshPathExists(meshes / name))
                return true;
        }
    }
    return false;
}

bool StructureMeshSet::MeshPathExists(const std::filesystem::path& path)
{
    return std::filesystem::exists(path);
}

void SetStructureMeshSetFactory(StructureMeshSetFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<StructureMeshSet> CreateStructureMeshSet(AtlasSpace* space)
{
    // An empty factory, with none installed, gives null.
    return Factory() ? Factory()(space) : nullptr;
}
