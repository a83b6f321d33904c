/*
 * Exercises Atlas against atlases that WriteTestAtlas writes into a temporary folder, with each
 * test opening one or more of them and checking what they report. The fixture's Open writes an
 * atlas with the given options and constructs an Atlas from the path that comes back. Tests that
 * open several atlases give each a distinct name, because the name becomes the atlas's folder
 * under the same temporary folder. Some tests construct a second Atlas on GetDirectory() to check
 * what persists on disk between instances, such as the mesh list kept in the local folder.
 */
#include "atlas/Atlas.h"

#include "TestAtlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/GeneColorModes.h"
#include "atlas/Image3d.h"
#include "core/UserPreferences.h"
#include "support/ProcessState.h"
#include "support/ThrownText.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace fs = std::filesystem;

namespace {

class AtlasTest : public testing::Test
{
protected:
    // The destructor body runs before the members are destroyed, so process-wide state is reset
    // while the temporary folder and its atlases still exist.
    ~AtlasTest() override { ResetProcessState(); }

    // With default options this writes the atlas that the first test describes: name "Test Atlas",
    // project "TEST", id 42, version 3, one space "S".
    std::unique_ptr<Atlas> Open(const TestAtlasOptions& options = {})
    {
        return std::make_unique<Atlas>(WriteTestAtlas(folder.Path(), options).string());
    }

    TemporaryFolder folder;
};

TEST_F(AtlasTest, ReadsItsDescriptionAndSpaces)
{
    std::unique_ptr<Atlas> atlas = Open();
    EXPECT_EQ(atlas->GetName(), "Test Atlas");
    EXPECT_EQ(atlas->GetProject(), "TEST");
    EXPECT_EQ(atlas->GetId(), 42);
    EXPECT_EQ(atlas->GetVersion(), 3);
    // The local directory is <folder>/<atlas name>/Local, and it already exists once the Atlas is
    // constructed.
    EXPECT_EQ(atlas->GetLocalDirectory(), (folder / "Test Atlas" / "Local").string());
    EXPECT_TRUE(fs::is_directory(atlas->GetLocalDirectory()));
    ASSERT_EQ(atlas->GetSpaceCount(), 1);
    // Space lookup by name is case-sensitive: "S" finds the only space and "s" finds nothing.
    EXPECT_EQ(atlas->FindSpace("S"), atlas->GetSpace(0));
    EXPECT_EQ(atlas->FindSpace("s"), nullptr);
    EXPECT_EQ(atlas->GetMaxDimensions()[0], 2);
    EXPECT_EQ(atlas->GetMaxDimensions()[2], 1);
    EXPECT_FLOAT_EQ(atlas->GetMaxPhysicalSize()[0], 40.0f);
    EXPECT_FLOAT_EQ(atlas->GetMaxPhysicalSize()[2], 20.0f);
    EXPECT_FALSE(atlas->HasSectionImages());
    EXPECT_EQ(atlas->GetDefaultColorMode(), atlas->GetGeneColorModes()->GetJetColormap());
    // GetSpace checks its index, so asking for index 1 of a one-space atlas throws out_of_range
    // with the text shown.
    EXPECT_EQ(ThrownText<std::out_of_range>([&] { atlas->GetSpace(1); }), "invalid vector<T> subscript");
}

TEST_F(AtlasTest, RefusesAtlasesItCannotUse)
{
    // An atlas whose minimum app version equals the running build opens. One build higher is
    // refused, and the message names the required build.
    int build = UserPreferences::Instance()->GetBuildNumber();
    TestAtlasOptions current;
    current.minAppVersion = build;
    EXPECT_NO_THROW(Open(current));

    TestAtlasOptions newer;
    newer.name = "Newer";
    newer.minAppVersion = build + 1;
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { Open(newer); }),
              "Atlas requires a newer version (" + std::to_string(build + 1) + ") of Corvane");

    TestAtlasOptions withoutUrls;
    withoutUrls.name = "No URLs";
    // With an empty urls string the constructor throws, and the message names the atlas folder.
    withoutUrls.urls = "";
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { Open(withoutUrls); }),
              "URLs not specified for atlas at " + (folder / "No URLs").string());
}

TEST_F(AtlasTest, FindsUrlSetsByProject)
{
    TestAtlasOptions options;
    // Two url sets share project "A". The first one in document order wins for "A", and it is also
    // what a null or empty project gets.
    options.urls = "<urls project=\"A\" base=\"http://first\"/><urls project=\"B\" base=\"http://b\"/>"
                   "<urls project=\"A\" base=\"http://second\"/>";
    std::unique_ptr<Atlas> atlas = Open(options);
    EXPECT_EQ(atlas->GetBaseUrl("A"), "http://first");
    EXPECT_EQ(atlas->GetBaseUrl("B"), "http://b");
    EXPECT_EQ(atlas->GetBaseUrl(nullptr), "http://first");
    EXPECT_EQ(atlas->GetBaseUrl(""), "http://first");
    // An unknown project also makes GetGeneSearchUrl throw, not just GetBaseUrl.
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { atlas->GetGeneSearchUrl("C"); }), "URLs not found for project C");
}

TEST_F(AtlasTest, AnswersTheQuestionsThatDependOnItsId)
{
    struct Case
    {
        // Each case gives an atlas id, whether a url set for project "0378" is added, and the
        // answers expected from that atlas.
        int id;
        bool withProjectionUrls;
        bool mouse;
        bool projection;
        bool human;
        const char* label;
        const char* projectionProject;
    };
    // Traced from the rows: 310 counts as having a projection project only when the "0378" url set
    // exists, 378 does with it, and 350 is a mouse atlas but never a projection one. 351 is human
    // and labels its data sets "Probe". 42 is neither mouse nor human.
    const Case cases[] = {
        {310, false, true, false, false, "Image Series", "0378"},
        {310, true, true, true, false, "Image Series", "0378"},
        {378, true, true, true, false, "Image Series", "0378"},
        {350, true, true, false, false, "Image Series", ""},
        {351, true, false, false, true, "Probe", ""},
        {42, true, false, false, false, "Image Series", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        TestAtlasOptions options;
        options.id = c.id;
        // Each case needs its own name so that its atlas gets its own folder under the shared
        // temporary folder.
        options.name = "Atlas " + std::to_string(n++);
        if (c.withProjectionUrls)
            options.urls += "<urls project=\"0378\" base=\"http://projection\"/>";
        std::unique_ptr<Atlas> atlas = Open(options);
        EXPECT_EQ(atlas->IsMouseAtlas(), c.mouse) << c.id;
        // Image controls follow the mouse answer in every case.
        EXPECT_EQ(atlas->HasImageControls(), c.mouse) << c.id;
        EXPECT_EQ(atlas->HasProjectionProject(), c.projection) << c.id;
        EXPECT_EQ(atlas->IsHumanAtlas(), c.human) << c.id;
        EXPECT_EQ(atlas->IsHumanAtlasC(), c.human) << c.id;
        EXPECT_FALSE(atlas->QueryOption());
        EXPECT_EQ(atlas->GetDataSetKindLabel(), c.label) << c.id;
        // For both 310 rows the projection project name is "0378", even in the row where
        // HasProjectionProject is false.
        EXPECT_EQ(atlas->GetProjectionProject(), c.projectionProject) << c.id;
    }
}

TEST_F(AtlasTest, ChoosesItsOntologyFile)
{
    std::unique_ptr<Atlas> atlas = Open();
    // The files present in the atlas directory when GetOntology is first called decide which
    // ontology file it loads.
    fs::path directory = atlas->GetDirectory();
    // The fixed-column file has parents by acronym and no header.
    std::string fixedColumns = "Root,R,,1,2,3,1,201,0,0\n";
    // Adds Part 2 through Part 7 under Root, each with its parent given as the acronym "R".
    for (int i = 2; i <= 7; ++i)
        fixedColumns += "Part " + std::to_string(i) + ",P" + std::to_string(i) + ",R,1,2,3," + std::to_string(i) +
                        "," + std::to_string(200 + i) + ",0,1\n";
    std::ofstream(directory / "ontology.csv") << fixedColumns;
    // The default test atlas has ontology_v2.csv, which takes precedence. Structure 103 still
    // comes from it, even though the fixed-column file holds no such id.
    EXPECT_EQ(atlas->GetOntology()->FindStructureById(103)->acronym, "CTX");

    std::unique_ptr<Atlas> second = Open(AtlasNamed("Second"));
    // Once the v2 file is gone, the fixed-column file is read, and its parent acronyms resolve to
    // structures: 203's parent is Root.
    fs::remove(fs::path(second->GetDirectory()) / "ontology_v2.csv");
    std::ofstream(fs::path(second->GetDirectory()) / "ontology.csv") << fixedColumns;
    EXPECT_EQ(second->GetOntology()->FindStructureById(203)->parent->acronym, "R");

    std::unique_ptr<Atlas> third = Open(AtlasNamed("Third"));
    fs::remove(fs::path(third->GetDirectory()) / "ontology_v2.csv");
    // With neither file present GetOntology throws. The failure is not kept, so the next call
    // after the file appears loads it.
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { third->GetOntology(); }), "Could not find ontology file");
    std::ofstream(fs::path(third->GetDirectory()) / "ontology.csv") << fixedColumns;
    EXPECT_EQ(third->GetOntology()->GetStructureCount(), 8) << "a failed load is tried again";
}

TEST_F(AtlasTest, AnnotationColormapGivesEachValueItsStructuresColour)
{
    std::unique_ptr<Atlas> atlas = Open();
    // The colormap has one entry per annotation value. Entry 0 is black, and a later call returns
    // the same object instead of building a new one.
    Colormap* map = atlas->GetAnnotationColormap();
    ASSERT_TRUE(map->IsValid());
    ASSERT_EQ(map->GetEntryCount(), 8);
    unsigned char rgb[3];
    map->GetEntry(0, rgb);
    EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 0);
    map->GetEntry(3, rgb);
    EXPECT_EQ(rgb[0], 70);
    EXPECT_EQ(rgb[2], 90);
    EXPECT_EQ(atlas->GetAnnotationColormap(), map);
}

TEST_F(AtlasTest, HumanAtlasCachesWhichStructuresHaveMeshes)
{
    // Id 351 makes this a human atlas, as in the id table above.
    std::unique_ptr<Atlas> atlas = Open([] { TestAtlasOptions options; options.id = 351; return options; }());
    fs::path meshes = fs::path(atlas->GetDirectory()) / "Spaces" / "S" / "Meshes";
    fs::create_directories(meshes);
    // A structure is marked by a mesh file named after its acronym, with either the .msh or the
    // .amsh extension.
    std::ofstream(meshes / "CTX.msh") << "mesh";
    std::ofstream(meshes / "MY.amsh") << "mesh";
    fs::path list = fs::path(atlas->GetLocalDirectory()) / "SpatialObjectList";

    BrainOntology* ontology = atlas->GetOntology();
    EXPECT_TRUE(ontology->FindStructureById(103)->hasSpatialObject);
    // 103 has its own mesh, 102 is marked as an ancestor of a meshed structure, and 104 is not
    // marked.
    EXPECT_TRUE(ontology->FindStructureById(102)->hasSpatialObject) << "ancestors count";
    EXPECT_FALSE(ontology->FindStructureById(104)->hasSpatialObject);
    // Ids with a spatial object are written to Local/SpatialObjectList, one per line in ascending
    // order.
    EXPECT_EQ(ReadWholeFile(list), "101\n102\n103\n105\n107\n");

    fs::remove(meshes / "CTX.msh");
    // The new Atlas reads the list instead of scanning the meshes, so removing CTX.msh leaves 103
    // marked.
    std::unique_ptr<Atlas> reopened = std::make_unique<Atlas>(atlas->GetDirectory());
    EXPECT_TRUE(reopened->GetOntology()->FindStructureById(103)->hasSpatialObject) << "the list is a cache";
    EXPECT_FALSE(reopened->GetOntology()->FindStructureById(104)->hasSpatialObject);

    // A list naming an id the ontology lacks (999) is taken as stale. The meshes are scanned again
    // and the list is rewritten without CTX and its ancestors that only it supplied.
    std::ofstream(list) << "103\n999\n";
    std::unique_ptr<Atlas> stale = std::make_unique<Atlas>(atlas->GetDirectory());
    EXPECT_FALSE(stale->GetOntology()->FindStructureById(103)->hasSpatialObject);
    EXPECT_EQ(ReadWholeFile(list), "101\n105\n107\n");
}

TEST_F(AtlasTest, HumanAtlasKeepsNoMeshListWhenTheMeshesCouldNotBeLookedFor)
{
    std::unique_ptr<Atlas> atlas = Open([] { TestAtlasOptions options; options.id = 351; return options; }());
    fs::path meshes = fs::path(atlas->GetDirectory()) / "Spaces" / "S" / "Meshes";
    fs::create_directories(meshes);
    std::ofstream(meshes / "MY.amsh") << "mesh";
    // A link that leads to itself: whether a mesh is there cannot be known.
    fs::create_symlink("CTX.msh", meshes / "CTX.msh");
    // GetOntology still succeeds, but a scan that cannot decide writes no list, so the next open
    // scans again and sees the real file.
    atlas->GetOntology();
    EXPECT_FALSE(fs::exists(fs::path(atlas->GetLocalDirectory()) / "SpatialObjectList"));

    fs::remove(meshes / "CTX.msh");
    std::ofstream(meshes / "CTX.msh") << "mesh";
    std::unique_ptr<Atlas> reopened = std::make_unique<Atlas>(atlas->GetDirectory());
    EXPECT_TRUE(reopened->GetOntology()->FindStructureById(103)->hasSpatialObject);
}

TEST_F(AtlasTest, ImagesAreReleasedWhenTheOutermostUpdateEnds)
{
    std::unique_ptr<Atlas> atlas = Open();
    AtlasSpace* space = atlas->GetSpace(0);
    // Begin and End nest. Images loaded inside stay loaded until the End matching the outermost
    // Begin.
    atlas->BeginSpaceUpdate();
    atlas->BeginSpaceUpdate();
    space->LoadImages(nullptr, true, true);
    atlas->EndSpaceUpdate();
    EXPECT_TRUE(space->AreImagesLoaded());
    atlas->EndSpaceUpdate();
    EXPECT_FALSE(space->AreImagesLoaded());
}

TEST_F(AtlasTest, PreparingDerivedFilesEmptiesTheLocalFolder)
{
    std::unique_ptr<Atlas> atlas = Open();
    fs::path stale = fs::path(atlas->GetLocalDirectory()) / "stale";
    std::ofstream(stale) << "x";
    // Files already in Local are removed, and derived files such as the annotation grid for space
    // S are written there.
    EXPECT_TRUE(atlas->PrepareDerivedFiles(nullptr));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fs::path(atlas->GetLocalDirectory()) / "Annotation_Grid_S"));
}

}
