#include "atlas/StructureMeshSet.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainStructure.h"
#include "core/FileHelpers.h"

#include <boost/format.hpp>

#include <filesystem>

namespace {

StructureMeshSetFactory& Factory()
{
    static StructureMeshSetFactory factory;
    return factory;
}

}

bool StructureMeshSet::MeshFileExists(const BrainStructure* structure, Atlas* atlas)
{
    if (!structure || !atlas)
        return false;
    try {
        for (int i = 0; i < atlas->GetSpaceCount(); ++i) {
            std::filesystem::path meshes = atlas->GetSpace(i)->GetDirectory() / "Meshes";
            for (const char* extension : {"msh", "amsh", "ls"}) {
                std::string name = (boost::format("%1%.%2%") % structure->meshName % extension).str();
                if (EntryExists(meshes / name))
                    return true;
            }
        }
    } catch (...) {
        return false;
    }
    return false;
}

void SetStructureMeshSetFactory(StructureMeshSetFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<StructureMeshSet> CreateStructureMeshSet(AtlasSpace* space)
{
    return Factory() ? Factory()(space) : nullptr;
}
