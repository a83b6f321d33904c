/*
 * Gives each test its own copy of the shared demo atlas inside a temporary folder, with
 * XDG_CONFIG_HOME pointed into that folder, and opens an Atlas on the copy. The helpers reach
 * space 0, structures by acronym and that space's Meshes folder, where tests copy mesh files in or
 * delete them. MeshFixture builds the fixture files once per process by running make_meshes.py.
 */
#include "MeshSetFixture.h"

#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "support/Fixtures.h"
#include "support/ProcessState.h"
#include "support/SharedFixtures.h"

#include <stdexcept>

namespace fs = std::filesystem;

namespace {

fs::path DemoAtlas()
{
    return SharedDemoAtlasFolder() / "Atlases" / "Demo Brain";
}

}

fs::path MeshFixture(const std::string& name)
{
    // Both statics are set up on the first call only, so the script runs once per process; if it
    // failed, written stays false and every later call throws without running it again.
    static TemporaryFolder files;
    static bool written = RunFixtureScript("make_meshes.py", {files.Path().string()}) == 0;
    if (!written)
        throw std::runtime_error("make_meshes.py failed");
    return files / name;
}

SamplePoint SampleAt(int valueIndex, int key, int structureId)
{
    SamplePoint point;
    point.index = valueIndex;
    point.id = key;
    point.structureId = structureId;
    return point;
}

MeshSetTest::MeshSetTest()
{
    ResetProcessState();
    environment.Set("XDG_CONFIG_HOME", (folder / "config").string());
    fs::copy(DemoAtlas(), folder / "Demo Brain", fs::copy_options::recursive);
    atlas = std::make_unique<Atlas>((folder / "Demo Brain").string());
}

MeshSetTest::~MeshSetTest()
{
    atlas.reset();
    ResetProcessState();
}

AtlasSpace* MeshSetTest::Space() const
{
    return atlas->GetSpace(0);
}

const BrainStructure* MeshSetTest::Structure(const std::string& acronym) const
{
    return atlas->GetOntology()->FindStructureByAcronym(acronym);
}

fs::path MeshSetTest::Meshes() const
{
    return Space()->GetDirectory() / "Meshes";
}

void MeshSetTest::PutMesh(const std::string& fixture, const std::string& name) const
{
    fs::copy_file(MeshFixture(fixture), Meshes() / name, fs::copy_options::overwrite_existing);
}

void MeshSetTest::RemoveMeshes(const std::string& meshName) const
{
    // fs::remove returns false for a missing file rather than throwing, so any subset of the three
    // files may exist.
    for (const char* extension : {".msh", ".amsh", ".ls"})
        fs::remove(Meshes() / (meshName + extension));
}
