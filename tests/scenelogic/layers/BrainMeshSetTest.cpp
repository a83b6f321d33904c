/*
 * Tests BrainMeshSet against the fixture's atlas, where tests add, replace or remove a structure's
 * mesh files on disk before the set reads them. GetStructureCenter is what makes the set load a
 * structure's entry, so each test calls it before inspecting entries or picking. The checks cover
 * which file kind wins, how missing, broken, linked or unreadable files behave, centres taken from
 * ancestors, picking along a ray, and retries of broken files after they change. A last test
 * covers ComputeColorIndex.
 */
#include "../MeshSetFixture.h"

#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "core/UserPreferences.h"
#include "data/ProjectionStreamLinesFactory.h"
#include "gl/ComputeColorIndex.h"
#include "platform/SettingsStore.h"
#include "scene/layers/BrainMeshSet.h"
#include "scene/layers/DrawableStreamLines.h"
#include "scene/renderer/SceneFactories.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <filesystem>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Bounds on all three axes that are wide enough for no pick here to be clipped.
const float kWide[2] = {-1000, 1000};
const Vector3 kDown{0, 0, -1};

class BrainMeshSetTest : public MeshSetTest
{
protected:
    StructureMask Shown(std::initializer_list<const char*> acronyms) const
    {
        StructureMask mask = atlas->GetOntology()->CreateStructureMask();
        // Sets the mask bit at each named structure's ontology index.
        for (const char* acronym : acronyms)
            mask.SetBit(static_cast<unsigned>(Structure(acronym)->index));
        return mask;
    }

    const StructureMeshEntry& Entry(const BrainMeshSet& set, const char* acronym) const
    {
        // Entries are indexed by the structure's ontology index.
        return set.GetEntries()[static_cast<std::size_t>(Structure(acronym)->index)];
    }
};

TEST_F(BrainMeshSetTest, InstalledFactoriesMakeTheDrawableKinds)
{
    // With the factories installed, the space's mesh set is a BrainMeshSet and projection stream
    // lines come out drawable.
    InstallSceneFactories();
    EXPECT_NE(dynamic_cast<BrainMeshSet*>(Space()->GetMeshSet()), nullptr);
    EXPECT_NE(dynamic_cast<DrawableStreamLines*>(CreateProjectionStreamLines().get()), nullptr);
}

TEST_F(BrainMeshSetTest, MshIsPreferredOverAmsh)
{
    PutMesh("current.amsh", "MO.amsh");
    BrainMeshSet set(Space());
    // With both a .msh and a .amsh file present, only the .msh is read into triangleMesh.
    set.GetStructureCenter(Structure("MO"));
    EXPECT_NE(Entry(set, "MO").triangleMesh, nullptr);
    EXPECT_EQ(Entry(set, "MO").object, nullptr);
    EXPECT_FALSE(Entry(set, "MO").loaded);

    // With only a .amsh left for SS, it is read into object.
    RemoveMeshes("SS");
    PutMesh("current.amsh", "SS.amsh");
    set.GetStructureCenter(Structure("SS"));
    EXPECT_NE(Entry(set, "SS").object, nullptr);
}

TEST_F(BrainMeshSetTest, MeshFileExistsForAnyOfTheThreeKinds)
{
    EXPECT_TRUE(BrainMeshSet::MeshFileExists(Structure("CA1"), atlas.get()));
    RemoveMeshes("CA1");
    EXPECT_FALSE(BrainMeshSet::MeshFileExists(Structure("CA1"), atlas.get()));
    // A .ls file alone is enough for the mesh to count as existing.
    PutMesh("lines.ls", "CA1.ls");
    EXPECT_TRUE(BrainMeshSet::MeshFileExists(Structure("CA1"), atlas.get()));
}

TEST_F(BrainMeshSetTest, ADanglingLinkIsNoMeshAndAnUnsearchableFolderIsAnError)
{
    RemoveMeshes("SS");
    fs::create_symlink(Meshes() / "gone.msh", Meshes() / "SS.msh");
    // A link to a missing file counts as no mesh.
    EXPECT_FALSE(BrainMeshSet::MeshFileExists(Structure("SS"), atlas.get()));
    PutMesh("current.amsh", "SS.amsh");
    EXPECT_TRUE(BrainMeshSet::MeshFileExists(Structure("SS"), atlas.get()));
    BrainMeshSet set(Space());
    set.GetStructureCenter(Structure("SS"));
    // The loader skips the dangling .msh link and reads the .amsh.
    EXPECT_NE(Entry(set, "SS").object, nullptr) << "the next kind stands in for the dangling link";

    // A link that leads to itself cannot tell whether a mesh is there.
    RemoveMeshes("CA1");
    fs::create_symlink("CA1.msh", Meshes() / "CA1.msh");
    // MeshFileExists throws here, while loading the same structure throws nothing and leaves both
    // entry fields null.
    EXPECT_THROW(BrainMeshSet::MeshFileExists(Structure("CA1"), atlas.get()), fs::filesystem_error);
    set.GetStructureCenter(Structure("CA1"));
    EXPECT_EQ(Entry(set, "CA1").object, nullptr);
    EXPECT_EQ(Entry(set, "CA1").triangleMesh, nullptr);

    // The super-user searches any folder.
    if (geteuid() == 0)
        return;
    // The folder is made unsearchable, and its owner rights are restored afterwards. EXPECT_THROW
    // does not stop the test, so the folder is restored either way.
    fs::permissions(Meshes(), fs::perms::none);
    EXPECT_THROW(BrainMeshSet::MeshFileExists(Structure("SS"), atlas.get()), fs::filesystem_error);
    fs::permissions(Meshes(), fs::perms::owner_all);
}

TEST_F(BrainMeshSetTest, CentreComesFromTheNearestAncestorWithGeometry)
{
    RemoveMeshes("CA1");
    BrainMeshSet set(Space());
    const float* parent = set.GetStructureCenter(Structure("HIP"));
    ASSERT_GT(parent[0], 0);
    const float* child = set.GetStructureCenter(Structure("CA1"));
    // A structure without geometry returns the very pointer of its nearest ancestor's centre, not
    // a copy.
    EXPECT_EQ(child, parent);
    // A null structure gives a null centre.
    EXPECT_EQ(set.GetStructureCenter(nullptr), nullptr);

    // The centre is the centroid scaled into the space's voxels.
    PutMesh("compass.msh", "CA3.msh");
    const float* compass = set.GetStructureCenter(Structure("CA3"));
    EXPECT_FLOAT_EQ(compass[2], 0.4f * set.GetScale()[2]);
}

TEST_F(BrainMeshSetTest, PreferInnerPicksTheNestedStructureBehindItsParent)
{
    PutMesh("plane_z1.msh", "HIP.msh");
    PutMesh("strip4.msh", "CA1.msh");
    BrainMeshSet set(Space());
    set.GetStructureCenter(Structure("HIP"));
    set.GetStructureCenter(Structure("CA1"));
    float s = set.GetScale()[0];
    Vector3 origin{0.2f * s, 0.2f * s, 5 * s};
    StructureMask shown = Shown({"HIP", "CA1"});

    struct Case { bool preferInner; const char* expected; float t; };
    for (Case c : {Case{false, "HIP", 4 * s}, Case{true, "CA1", 5 * s}}) {
        const BrainStructure* hit = nullptr;
        // The ray starts at 5s and runs down. HIP is hit at 4s and CA1 at 5s, and preferInner
        // picks CA1 although it is farther.
        EXPECT_FLOAT_EQ(set.Pick(shown, c.preferInner, origin, kDown, kWide, kWide, kWide, &hit), c.t);
        EXPECT_EQ(hit, Structure(c.expected)) << c.preferInner;
    }
    // Structures not shown are not picked; nothing hit gives FLT_MAX.
    const BrainStructure* hit = Structure("BRN");
    EXPECT_EQ(set.Pick(Shown({"CTX"}), true, origin, kDown, kWide, kWide, kWide, &hit), FLT_MAX);
    EXPECT_EQ(hit, nullptr);
}

TEST_F(BrainMeshSetTest, ReferenceRecordIsSkippedWhileVolumesAreDrawn)
{
    const BrainStructure* root = atlas->GetOntology()->GetStructureByIndex(1);
    // The root record, index 1, gets a mesh of its own.
    PutMesh("strip4.msh", root->meshName + ".msh");
    BrainMeshSet set(Space());
    set.GetStructureCenter(root);
    StructureMask shown = atlas->GetOntology()->CreateStructureMask();
    shown.SetBit(1);
    float s = set.GetScale()[0];
    const BrainStructure* hit = nullptr;
    // With volume rendering off, the root is hit 5 units down from an unscaled z of 5.
    EXPECT_FLOAT_EQ(set.Pick(shown, false, {0.2f * s, 0.2f * s, 5}, kDown, kWide, kWide, kWide, &hit), 5.0f);

    SettingsStore::Instance().WriteProfileInt("Settings", "VolumeRenderingActive", 1);
    // The preferences instance is destroyed so the next read sees the setting just written.
    UserPreferences::DestroyInstance();
    EXPECT_EQ(set.Pick(shown, false, {0.2f * s, 0.2f * s, 5}, kDown, kWide, kWide, kWide, &hit), FLT_MAX);
}

TEST_F(BrainMeshSetTest, BrokenFileIsReadAgainOnlyOnceItChanged)
{
    PutMesh("truncated.msh", "CA1.msh");
    BrainMeshSet set(Space());
    set.GetStructureCenter(Structure("CA1"));
    // A truncated file leaves no mesh.
    EXPECT_EQ(Entry(set, "CA1").triangleMesh, nullptr);

    // Mended in place with the old time: still remembered as broken.
    fs::path file = Meshes() / "CA1.msh";
    fs::file_time_type broken = fs::last_write_time(file);
    PutMesh("strip4.msh", "CA1.msh");
    // The file's time is set back to its broken time, and the set does not read it again.
    fs::last_write_time(file, broken);
    set.GetStructureCenter(Structure("CA1"));
    EXPECT_EQ(Entry(set, "CA1").triangleMesh, nullptr);

    // A later write time makes the set read the file again, now with success.
    fs::last_write_time(file, broken + std::chrono::seconds(2));
    set.GetStructureCenter(Structure("CA1"));
    EXPECT_NE(Entry(set, "CA1").triangleMesh, nullptr);
}

TEST(ComputeColorIndex, RoundsAndClampsInsideTheWindow)
{
    struct Case { float low, high, value; int index; };
    // The value maps onto 0 to 255 across the window and rounds, so 0.5 gives 127.5 and then 128.
    // Values outside clamp to the ends, an empty window gives 128, and NaN gives 0.
    for (Case c : {Case{0, 1, 0, 0}, Case{0, 1, 1, 255}, Case{0, 1, 0.5f, 128}, Case{0, 1, -3, 0}, Case{0, 1, 7, 255},
                   Case{2, 2, 2.5f, 128}, Case{0, 1, std::nanf(""), 0}}) {
        const float window[2] = {c.low, c.high};
        EXPECT_EQ(ComputeColorIndex(window, c.value), c.index) << c.low << " " << c.high << " " << c.value;
    }
}

}
