/*
 * End-to-end run against the test service: the available-atlas query lists four atlases, and
 * installing 378 gives an atlas with the projection project "0378" and search URLs built on the
 * service base. AtlasSet finds the atlas and its P56 space through that project. A rescan still
 * lists all four but offers only the other three for install.
 */
#include "ServiceTest.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "atlas/AtlasSpace.h"
#include "atlas/AtlasesAvailableQuery.h"

#include <set>

namespace {

class AtlasInstallFlowTest : public ServiceTest
{
};

TEST_F(AtlasInstallFlowTest, ListedMouseAtlasInstallsAndTheRescanFindsItByIdAndProjects)
{
    {
        AtlasesAvailableQuery query(nullptr);
        // The query fills in asynchronously, so the loop is pumped until all four arrive or
        // kPatience runs out.
        ASSERT_TRUE(PumpUntil([&] { return query.GetAtlasCount() == 4; }, kPatience));
        std::set<int> ids;
        for (int i = 0; i < query.GetAtlasCount(); ++i)
            ids.insert(query.GetAtlas(i).id);
        EXPECT_EQ(ids, (std::set<int>{350, 351, 378, 9001}));
        EXPECT_TRUE(query.HasInstallableAtlases()) << "nothing is installed yet";
    }

    Atlas* atlas = Install(378);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->GetVersion(), 2);
    EXPECT_TRUE(atlas->HasProjectionProject());
    // An empty project selects the gene search template and "0378" selects the projection one;
    // %1%, %2% and %3% take start, rows and term.
    EXPECT_EQ(atlas->GetGeneSearchUrl(""), Service().Base() + "/atlas/378/search/genes?start=%1%&rows=%2%&term=%3%");
    EXPECT_EQ(atlas->GetGeneSearchUrl("0378"),
              Service().Base() + "/atlas/378/projection/search/genes?start=%1%&rows=%2%&term=%3%");

    // Projection archives name their atlas by the projection project.
    EXPECT_EQ(AtlasSet::FindAtlasByProject("0378"), atlas);
    ASSERT_NE(AtlasSet::FindSpace("0378", "P56"), nullptr);
    EXPECT_EQ(AtlasSet::FindSpace("0378", "P56"), atlas->FindSpace("P56"));
    // The installed files land under the fixture folder in "Atlases/Atlases/<atlas name>".
    EXPECT_TRUE(std::filesystem::exists(folder / "Atlases" / "Atlases" / "Demo Mouse Brain" / "Info.xml"));

    // The installed atlas is no longer offered; the others still are.
    AtlasesAvailableQuery again(nullptr);
    ASSERT_TRUE(PumpUntil([&] { return again.GetAtlasCount() == 4; }, kPatience));
    for (int i = 0; i < again.GetAtlasCount(); ++i)
        EXPECT_EQ(again.GetAtlas(i).installable, again.GetAtlas(i).id != 378) << again.GetAtlas(i).id;
}

}
