/*
 * Checks how GeneExpression reads data-set archives through the DataSetTest fixture: the metadata
 * fields, the space the set lands in, the title built for it, and the volumes, which the fixture's
 * ExpectLoaded checks for a given space and archive name. The expected values are those of the
 * fixture's archives, so changing an archive means changing the numbers asserted here. Failure
 * tests take the error sentence from LoadError and require the set to end up unavailable. The last
 * test runs with no atlases installed and checks how the missing atlas is named, with and without
 * a remembered server atlas list.
 */
#include "DataSetFixture.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "atlas/AtlasSpace.h"
#include "atlas/AvailableAtlas.h"
#include "atlas/ServerAtlasNames.h"
#include "data/GeneExpression.h"
#include "support/ProcessState.h"
#include "support/TemporaryFolder.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using GeneArchiveTest = DataSetTest;

// The same metadata and volumes must come out of both archive files, so the stored and the
// deflated form of an entry are read alike.
TEST_F(GeneArchiveTest, LoadsEveryVoxelWithDensityAndIntensityFromStoredAndDeflatedArchives)
{
    for (const char* file : {"gene.zip", "gene_stored.zip"}) {
        // Tags any failure with the archive that caused it, since both iterations assert the same
        // values.
        SCOPED_TRACE(file);
        GeneExpression dataSet;
        Load(dataSet, file);
        AtlasSpace* space = SpaceOf("DEMO");
        // The set has no space before Load, so its first space must be the one the archive's
        // metadata names.
        ASSERT_EQ(dataSet.GetSpace(0), space);
        ExpectLoaded(dataSet, space, "gene");

        EXPECT_EQ(dataSet.name, "sonic hedgehog");
        EXPECT_EQ(dataSet.symbol, "Shh");
        EXPECT_EQ(dataSet.id, 1001);
        EXPECT_EQ(dataSet.entrezId, 20423);
        EXPECT_EQ(dataSet.project, "DEMO");
        EXPECT_EQ(dataSet.label, "awake");
        EXPECT_EQ(dataSet.webUrl, "http://demo.invalid/info?id=1001&view=full");
        EXPECT_EQ(dataSet.title, "Shh (129S1 - Female - awake)");
        EXPECT_FLOAT_EQ(dataSet.maximumValue, 4095.0f);
        EXPECT_FLOAT_EQ(dataSet.volumeScale, 0.02f);
        EXPECT_EQ(dataSet.gridDimensions, (std::array<int, 3>{33, 20, 28}));
        EXPECT_EQ(dataSet.gridSpacing, (std::array<float, 3>{400, 400, 400}));
        EXPECT_EQ(dataSet.imageSeries.sections.size(), 4u);
        EXPECT_TRUE(dataSet.loaded);
        EXPECT_TRUE(dataSet.available);
        EXPECT_FALSE(dataSet.IsProjection());
        EXPECT_EQ(dataSet.displayRange, (std::pair<float, float>{0, 255}));
        // After a load the volume buffer is empty, even though the volumes were read and checked
        // above.
        EXPECT_TRUE(dataSet.volumeBuffer.empty());
    }
}

TEST_F(GeneArchiveTest, EnergyOnlyLoadFillsAnEntryWithoutTouchingItsNames)
{
    // An entry as a search result would create it: names and ids are known, but no space is set
    // before loading.
    GeneExpression entry("sonic hedgehog", "Shh", "DEMO", 1001, 0, 0.8f);
    AtlasSpace* space = SpaceOf("DEMO");
    entry.AddSpace(space);
    entry.title = "Shh from the search";
    // The third argument asks for volumes only, so the metadata is skipped and the title, name and
    // label keep the values set before the load.
    Load(entry, "gene.zip", true);
    ExpectLoaded(entry, space, "gene_energy");
    EXPECT_EQ(entry.title, "Shh from the search");
    EXPECT_EQ(entry.name, "sonic hedgehog");
    EXPECT_EQ(entry.label, "");
    EXPECT_TRUE(entry.imageSeries.sections.empty());
    EXPECT_TRUE(entry.loaded);
}

// The twin atlas has several spaces, so the title carries the age instead of strain, sex and
// label; strain and sex appear only when uncommon.
TEST_F(GeneArchiveTest, TitleNamesTheAgeInAnAtlasOfSeveralSpacesAndOnlyUncommonStrainAndSex)
{
    GeneExpression dataSet;
    Load(dataSet, "gene_twin.zip");
    EXPECT_EQ(dataSet.GetSpace(0), AtlasOf("TWIN")->GetSpace(1));
    EXPECT_EQ(dataSet.title, "Shh (P56)");
    EXPECT_FLOAT_EQ(dataSet.maximumValue, 255.0f) << "a range of five fields";
}

TEST_F(GeneArchiveTest, AdultMetadataMapsIntoTheAdultSpaceWhateverAtlasIsGiven)
{
    GeneExpression dataSet;
    dataSet.project = "kept";
    // The DEMO atlas is passed, yet the adult metadata still selects the 0310 space, and the
    // preset project survives the load unchanged.
    Load(dataSet, "adult.zip", false, AtlasOf("DEMO"));
    AtlasSpace* space = SpaceOf("0310");
    ASSERT_EQ(dataSet.GetSpace(0), space);
    ExpectLoaded(dataSet, space, "adult");
    EXPECT_EQ(dataSet.id, 2002);
    EXPECT_EQ(dataSet.name, "glutamate decarboxylase 1");
    EXPECT_EQ(dataSet.symbol, "Gad1");
    EXPECT_EQ(dataSet.entrezId, 14415);
    EXPECT_EQ(dataSet.title, "Gad1 (P56)");
    EXPECT_EQ(dataSet.project, "kept");
}

TEST_F(GeneArchiveTest, LoadingAgainRebuildsTheGroupsOverTheNewTable)
{
    GeneExpression dataSet;
    Load(dataSet, "gene.zip");
    // The second load replaces the expressor table, and ExpectLoaded checks that the groups were
    // rebuilt over the new table, not kept from the first.
    Load(dataSet, "gene_other.zip");
    ExpectLoaded(dataSet, SpaceOf("DEMO"), "gene_other");
}

TEST_F(GeneArchiveTest, DamagedOrForeignFilesFailWithTheirSentenceAndMakeTheSetUnavailable)
{
    struct Case
    {
        const char* file;
        bool volumesOnly;
        bool withSpace;
        const char* error;
    };
    // Each case gives the exact sentence expected. The last two show that a volumes-only load
    // needs a space already added: with the DEMO space it gets as far as the intensity check, and
    // without one it stops with the bare atlas sentence.
    const Case cases[] = {
        {"error_page.html", false, false, "Unsupported data format."},
        {"no_metadata.zip", false, false, "Expression file format not recognized."},
        {"unknown_space.zip", false, false,
         "Atlas not available for this data set: it needs space Elsewhere of the atlas of project DEMO."},
        {"gene_no_density.zip", false, false, "Invalid density volume data."},
        {"gene_long_density.zip", false, false, "Invalid density volume data."},
        {"gene_short_intensity.zip", false, false, "Invalid intensity volume data."},
        {"gene_other.zip", true, true, "Invalid intensity volume data."},
        {"gene.zip", true, false, "Atlas not available for this data set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Starts from an entry with an id, so the only reason it ends unavailable is the failed
        // load.
        GeneExpression dataSet("name", "SYM", "DEMO", 1, 0, 0);
        if (c.withSpace)
            dataSet.AddSpace(SpaceOf("DEMO"));
        EXPECT_EQ(LoadError(dataSet, c.file, c.volumesOnly), c.error);
        EXPECT_FALSE(dataSet.available);
    }

    GeneExpression truncated;
    // For a truncated archive only a non-empty error is required, not a particular sentence.
    EXPECT_NE(LoadError(truncated, "truncated.zip"), "");
    EXPECT_FALSE(truncated.available);
}

TEST_F(GeneArchiveTest, WithoutTheirAtlasFilesNameTheAtlasTheyNeedAndAPictureIsNoDataSetFile)
{
    auto errorOf = [](const char* file) {
        GeneExpression dataSet;
        return LoadError(dataSet, file);
    };
    // A JPEG picture is not a zip: read as the older headerless layout, its
    // size fits the installed adult space's grid no more than a wrong-sized
    // volume does.
    EXPECT_EQ(errorOf("photo.xpz"), "File size is inconsistent with atlas space dimensions.");

    // Switching to an empty folder and resetting process state leaves no atlas installed; the
    // assertion checks that before any case relies on it.
    TemporaryFolder noAtlases;
    ScopedWorkingDirectory empty(noAtlases.Path().string());
    ResetProcessState();
    ASSERT_EQ(AtlasSet::Instance()->GetCount(), 0);
    const std::string missing = "Atlas not available for this data set: it needs ";
    // The atlas is named as the server's last atlas list named it, else by
    // its product name, else by its project.
    auto listed = [](const char* name, int id) {
        AvailableAtlas atlas;
        atlas.name = name;
        atlas.id = id;
        return atlas;
    };
    // The names and ids of a server atlas list; remembering it changes only the wording for the
    // projection and human sets below, while the adult and DEMO sets keep theirs.
    const std::vector<AvailableAtlas> serverList = {listed("Demo Brain", 9001), listed("Demo Human Brain", 351),
                                                    listed("Demo Mouse Brain", 378)};
    struct Case
    {
        const char* file;
        bool afterServerList;
        std::string error;
    };
    // Without atlases, the picture and the wrong-sized legacy file both fail as non-data-set
    // files, unlike the size error above, while the fixed-grid legacy file is recognised and names
    // the adult atlas.
    const Case cases[] = {
        {"photo.xpz", false, "The file is not a data-set file."},
        {"legacy_bad_size.xpz", false, "The file is not a data-set file."},
        {"legacy_fixed_grid.xpz", false, missing + "space P56 of the Corvane Adult Mouse Brain Atlas."},
        {"adult.zip", false, missing + "space P56 of the Corvane Adult Mouse Brain Atlas."},
        {"adult.zip", true, missing + "space P56 of the Corvane Adult Mouse Brain Atlas."},
        {"projection.zip", false, missing + "space P56 of the Corvane Mouse Connectivity Atlas."},
        {"projection.zip", true, missing + "space P56 of the atlas \"Demo Mouse Brain\"."},
        {"human_gene.zip", false, missing + "space H0351.1001 of the Corvane Human Brain Atlas."},
        {"human_gene.zip", true, missing + "space H0351.1001 of the atlas \"Demo Human Brain\"."},
        {"gene.zip", false, missing + "space Reference of the atlas of project DEMO."},
        {"gene.zip", true, missing + "space Reference of the atlas of project DEMO."},
        {"foreign_atlas_gene.zip", true, missing + "space F1 of the atlas of project FOREIGN."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.afterServerList ? " after the server's list" : ""));
        // Each case sets the remembered list explicitly, so a case after the server list leaves no
        // names behind for the next case.
        if (c.afterServerList)
            RememberServerAtlasNames(serverList);
        else
            ForgetServerAtlasNames();
        EXPECT_EQ(errorOf(c.file), c.error);
    }
}

}
