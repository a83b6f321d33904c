/*
 * Tests GeneExpression outside archive loading: which entries count as available, how added spaces
 * shape the title, how expressors are found, dropped on Unload, described and turned into web
 * addresses, and when correlation search is offered. Several tests first load the fixture's gene
 * archive and then change fields such as project, projection or id to reach each branch. Two tests
 * connect a data set to a BrainExpressionModel: one checks that the model's probe address matches
 * the data set's, the other that shared ownership keeps an atlas alive through a rescan until the
 * last holder lets go.
 */
#include "DataSetFixture.h"
#include "ModelFixture.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"

#include <memory>
#include <sstream>

namespace {

using GeneExpressionTest = DataSetTest;

TEST(GeneExpressionEntryTest, EntriesWithoutContentAreAvailableWhenTheyHaveAnId)
{
    struct Case
    {
        int dataSetId;
        int geneId;
        bool available;
    };
    // An entry is available when either id is nonzero: 0 and 0 gives false, 5 and 0 or 0 and 7
    // gives true. A null symbol becomes an empty string.
    for (const Case& c : {Case{0, 0, false}, Case{5, 0, true}, Case{0, 7, true}}) {
        GeneExpression entry("name", nullptr, "DEMO", c.dataSetId, c.geneId, 0.5f);
        EXPECT_EQ(entry.available, c.available) << c.dataSetId << " " << c.geneId;
        EXPECT_FALSE(entry.loaded);
        EXPECT_EQ(entry.symbol, "");
        EXPECT_FLOAT_EQ(entry.score, 0.5f);
    }
    // The longer constructor takes a storage directory, a label and a plane of section, and with
    // both ids zero the entry stays unavailable.
    GeneExpression result("name", "SYM", "DEMO", "/store/1", "P4", 1, 0, 0, 0.25f);
    EXPECT_FALSE(result.available);
    EXPECT_EQ(result.storageDirectory, "/store/1");
    EXPECT_EQ(result.label, "P4");
    EXPECT_EQ(result.imageSeries.planeOfSection, 1);

    // A default-built set counts as loaded and available. Its lookups with no space, including an
    // index of -1, return null or false rather than failing.
    GeneExpression empty;
    EXPECT_TRUE(empty.loaded);
    EXPECT_TRUE(empty.available);
    EXPECT_EQ(empty.color, (std::array<float, 3>{0.9f, 0.9f, 0.0f}));
    EXPECT_FLOAT_EQ(empty.score, -1.0f);
    EXPECT_EQ(empty.GetSpace(0), nullptr);
    EXPECT_EQ(empty.GetSpace(-1), nullptr);
    EXPECT_EQ(empty.GetExpressors(nullptr), nullptr);
    EXPECT_EQ(empty.GetExpressorGroups(nullptr), nullptr);
    EXPECT_FALSE(empty.GetStreamLines(nullptr));
    // The image-service query has a default filter, and setting projection switches it to the
    // projection colormap.
    EXPECT_EQ(empty.GetImageServiceQuery(), "?filter=colormap&filterVals=0.5,0.99,0,255,4");
    empty.projection = true;
    EXPECT_EQ(empty.GetImageServiceQuery(), "?colormap=projection");
}

TEST_F(GeneExpressionTest, AddingASpaceTitlesTheSetWithTheSpaceOnlyWhenItsAtlasHasSeveral)
{
    GeneExpression dataSet("sonic hedgehog", "Shh");
    // The twin atlas has several spaces, so its space name goes into the title, and AddSpace
    // returns true for a space not yet held.
    EXPECT_TRUE(dataSet.AddSpace(AtlasOf("TWIN")->GetSpace(1)));
    EXPECT_EQ(dataSet.title, "Shh (Reference2)");
    dataSet.title = "changed";
    // Adding the same space again returns false and leaves the title alone, so a hand-set title
    // survives.
    EXPECT_FALSE(dataSet.AddSpace(AtlasOf("TWIN")->GetSpace(1)));
    EXPECT_EQ(dataSet.title, "changed");
    // The title follows the latest space added: DEMO's atlas has one space, so the space name is
    // dropped again.
    EXPECT_TRUE(dataSet.AddSpace(SpaceOf("DEMO")));
    EXPECT_EQ(dataSet.title, "Shh");
    EXPECT_EQ(dataSet.GetSpace(1), SpaceOf("DEMO"));
    EXPECT_TRUE(dataSet.GetExpressors(nullptr)->empty()) << "the first space's table";
}

TEST_F(GeneExpressionTest, FindExpressorSearchesExactlyTheSpaceGiven)
{
    GeneExpression dataSet;
    Load(dataSet, "gene.zip");
    AtlasSpace* space = SpaceOf("DEMO");
    std::vector<Expressor>& table = *dataSet.GetExpressors(space);
    // The test finds id 1 at the table's front and the largest id at its back, while 0, -1 and one
    // past the last id all give null.
    int last = table.back().id;
    EXPECT_EQ(dataSet.FindExpressor(last, space), &table.back());
    EXPECT_EQ(dataSet.FindExpressor(1, space), &table.front());
    for (int id : {0, -1, last + 1})
        EXPECT_EQ(dataSet.FindExpressor(id, space), nullptr) << id;
    EXPECT_EQ(dataSet.FindExpressor(1, nullptr), nullptr);
}

TEST_F(GeneExpressionTest, UnloadDropsThePointsOfSetsThatCanBeFetchedAgain)
{
    GeneExpression fetched;
    Load(fetched, "gene.zip");
    // The gene archive carries ids, so Unload clears points, groups and sections and marks the set
    // not loaded, but keeps its space.
    fetched.Unload();
    EXPECT_FALSE(fetched.loaded);
    EXPECT_TRUE(fetched.GetExpressors(nullptr)->empty());
    EXPECT_TRUE(fetched.GetExpressorGroups(nullptr)->empty());
    EXPECT_TRUE(fetched.imageSeries.sections.empty());
    EXPECT_EQ(fetched.GetSpace(0), SpaceOf("DEMO"));

    GeneExpression imported;
    // A legacy import still loses its points on Unload but stays marked loaded.
    Load(imported, "legacy.xpz");
    imported.Unload();
    EXPECT_TRUE(imported.loaded) << "an imported file without ids cannot be fetched again";
    EXPECT_TRUE(imported.GetExpressors(nullptr)->empty());
}

TEST_F(GeneExpressionTest, ProbeTextDescribesThePointInItsSpace)
{
    GeneExpression dataSet("sonic hedgehog", "Shh");
    AtlasSpace* space = SpaceOf("DEMO");
    dataSet.AddSpace(space);
    const BrainStructure* structure = space->GetParentAtlas()->GetOntology()->GetStructureByIndex(3);
    Expressor point;
    point.x = 1;
    point.y = 2;
    point.z = 3.5f;
    point.intensity = 12.5f;
    point.density = 250;
    point.structure = structure;
    // The annotation line ends with a space before the newline, and the expected text must match
    // that exactly.
    std::string annotation = "Annotation: " + structure->name + " (" + structure->acronym + ") \n";

    std::ostringstream gene;
    dataSet.WriteExpressorInfo(gene, &point, space);
    // Density is shown divided by 1000, 250 as 0.25, and energy is intensity times that, 12.5 ×
    // 0.25 = 3.125. The location is each grid coordinate times 0.4, 3.5 giving 1.4, matching the
    // DEMO grid spacing of 400 over 1000.
    EXPECT_EQ(gene.str(), "Gene: Shh\n" + annotation +
                              "Intensity: 12.5, Density: 0.25\nEnergy: 3.125\nLocation: 0.4, 0.8, 1.4");

    dataSet.projection = true;
    // For a projection the first line names the primary injection and the energy line is gone; at
    // -16000 the intensity is printed as n/a.
    point.intensity = -16000;
    std::ostringstream injection;
    dataSet.WriteExpressorInfo(injection, &point, space);
    EXPECT_EQ(injection.str(), "Primary Injection: Shh\n" + annotation +
                                   "Intensity: n/a, Density: 0.25\nLocation: 0.4, 0.8, 1.4");

    std::ostringstream nothing;
    // With a null point or a null space nothing is written.
    dataSet.WriteExpressorInfo(nothing, nullptr, space);
    dataSet.WriteExpressorInfo(nothing, &point, nullptr);
    EXPECT_EQ(nothing.str(), "");

    float position[3] = {-1, -1, -1};
    dataSet.GetExpressorPosition(&point, space, position);
    EXPECT_EQ(std::vector<float>(position, position + 3), (std::vector<float>{1, 2, 3.5f}));
    // A null point gives the zero position, overwriting the -1 values the array started with.
    dataSet.GetExpressorPosition(nullptr, space, position);
    EXPECT_EQ(std::vector<float>(position, position + 3), (std::vector<float>{0, 0, 0}));
}

TEST_F(GeneExpressionTest, WebAddressesComeFromTheMetadataOrTheAtlasTemplates)
{
    GeneExpression dataSet;
    Load(dataSet, "gene.zip");
    EXPECT_EQ(dataSet.GetWebUrl(), "http://demo.invalid/info?id=1001&view=full");
    dataSet.webUrl.clear();
    EXPECT_EQ(dataSet.GetWebUrl(), "http://demo.invalid/experiment/1001");
    dataSet.project = "NONE";
    EXPECT_EQ(dataSet.GetWebUrl(), "") << "no URL set for the project";
    EXPECT_EQ(GeneExpression().GetWebUrl(), "");

    AtlasSpace* space = SpaceOf("DEMO");
    const Expressor* probe = nullptr;
    for (const Expressor& point : *dataSet.GetExpressors(space)) {
        if (point.section == 3)
            probe = &point;
    }
    ASSERT_NE(probe, nullptr);
    const SectionImage* section = dataSet.imageSeries.FindSection(3);
    // The viewer offsets are the point's image coordinates minus the section's origin.
    std::string offsets = "&x=" + std::to_string(probe->imageX - section->x) +
                          "&y=" + std::to_string(probe->imageY - section->y);
    std::string id = std::to_string(section->id);
    dataSet.project = "DEMO";
    // Each project has its own viewer template: DEMO's has no series parameter, TWO's and 0378's
    // add the data-set id as series, and the z value differs for each.
    EXPECT_EQ(dataSet.GetProbeUrl(probe, space), "http://demo.invalid/viewer?section=" + id + offsets + "&z=50");
    dataSet.project = "TWO";
    EXPECT_EQ(dataSet.GetProbeUrl(probe, space),
              "http://two.invalid/viewer?section=" + id + "&series=1001" + offsets + "&z=7");
    dataSet.project = "0378";
    dataSet.projection = true;
    EXPECT_EQ(dataSet.GetProbeUrl(probe, space),
              "http://projection.invalid/viewer?section=" + id + "&series=1001" + offsets + "&z=6");
    // A missing point, a missing space or a point outside any section (section 0) gives an empty
    // address.
    EXPECT_EQ(dataSet.GetProbeUrl(nullptr, space), "");
    EXPECT_EQ(dataSet.GetProbeUrl(probe, nullptr), "");
    Expressor unsectioned = *probe;
    unsectioned.section = 0;
    EXPECT_EQ(dataSet.GetProbeUrl(&unsectioned, space), "");
}

TEST_F(GeneExpressionTest, TheModelAsksForTheAddressOfItsProbedPoint)
{
    ScopedSettings settings;
    auto dataSet = std::make_shared<GeneExpression>();
    Load(*dataSet, "gene.zip");
    dataSet->project = "DEMO";
    AtlasSpace* space = SpaceOf("DEMO");
    BrainExpressionModel model(AtlasOf("DEMO"));
    model.AddGene(dataSet, true);
    Expressor* probe = nullptr;
    for (Expressor& point : *dataSet->GetExpressors(space)) {
        if (point.section == 3)
            probe = &point;
    }
    ASSERT_NE(probe, nullptr);
    // The model is given the probe; its address must equal both the data set's direct call and the
    // overload that reads the probe from the model.
    model.SetProbe(dataSet.get(), space, probe, true);
    std::string url;
    EXPECT_TRUE(model.GetProbeUrl(&url));
    EXPECT_EQ(url, dataSet->GetProbeUrl(probe, space));
    EXPECT_EQ(dataSet->GetProbeUrl(model), url);
}

TEST_F(GeneExpressionTest, DataSetsAndModelsKeepTheirAtlasWholeAcrossARescan)
{
    ScopedSettings settings;
    Atlas* atlas = AtlasOf("DEMO");
    // The weak pointer from ShareAtlas watches the atlas's lifetime without keeping it alive.
    std::weak_ptr<Atlas> watch = AtlasSet::ShareAtlas(atlas);
    auto dataSet = std::make_shared<GeneExpression>();
    dataSet->AddSpace(atlas->GetSpace(0));
    auto model = std::make_unique<BrainExpressionModel>(atlas);

    AtlasSet::Instance()->Scan();
    EXPECT_NE(AtlasOf("DEMO"), atlas) << "the rescan read the atlas anew";
    // With the model gone and the atlas replaced by the rescan, only the data set still shares the
    // old atlas, so the release must keep it.
    model.reset();
    AtlasSet::Instance()->ReleaseUnsharedAtlases();
    ASSERT_FALSE(watch.expired()) << "the data set still shares it";
    EXPECT_EQ(dataSet->GetSpace(0)->GetParentAtlas()->GetProject(), "DEMO");
    // Once the data set is gone too, the next release frees the old atlas.
    dataSet.reset();
    AtlasSet::Instance()->ReleaseUnsharedAtlases();
    EXPECT_TRUE(watch.expired());
}

TEST_F(GeneExpressionTest, CorrelationSearchNeedsAnIdTheFlagASpaceAndAnAddress)
{
    GeneExpression dataSet;
    Load(dataSet, "gene.zip");
    // Correlation search needs a nonzero id, the flag set, a space, and an atlas that names a
    // search; each check below removes one of these.
    EXPECT_TRUE(IsCorrelationSearchAvailable(&dataSet));
    dataSet.correlationSearchAvailable = false;
    EXPECT_FALSE(IsCorrelationSearchAvailable(&dataSet));
    dataSet.correlationSearchAvailable = true;
    dataSet.id = 0;
    EXPECT_FALSE(IsCorrelationSearchAvailable(&dataSet));

    GeneExpression twin;
    Load(twin, "gene_twin.zip");
    EXPECT_FALSE(IsCorrelationSearchAvailable(&twin)) << "the atlas names no correlation search";
    EXPECT_FALSE(IsCorrelationSearchAvailable(nullptr));
    GeneExpression withoutSpace("name", "SYM", "DEMO", 5, 0, 0);
    EXPECT_FALSE(IsCorrelationSearchAvailable(&withoutSpace));
}

}
