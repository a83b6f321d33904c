/*
 * Exercises the model's selection state. The tests probe a point of a data set and check how that
 * moves or hides the seed, and how filters and drawn structures clear probes or highlights. They
 * also cover choosing structures from where data sets express, the default and basic selections of
 * each demo atlas, and keeping the probed sample while switching between microarray probes.
 * Helpers turn a structure mask into acronyms, look up structures by acronym, and build a
 * MicroarrayExpression whose samples carry chosen ids.
 */
#include "ModelFixture.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/PointSet.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"
#include "data/MicroarrayExpression.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::UnorderedElementsAreArray;

namespace {

using ModelSelectionTest = ModelTest;

// The acronyms of the structures in the mask.
std::vector<std::string> Acronyms(const StructureMask& mask, Atlas* atlas)
{
    // Order follows ListStructuresInSet; the default-selection test relies on that when it
    // compares lists with ElementsAreArray.
    std::vector<const BrainStructure*> structures;
    atlas->GetOntology()->ListStructuresInSet(mask, &structures);
    std::vector<std::string> acronyms;
    for (const BrainStructure* structure : structures)
        acronyms.push_back(structure->acronym);
    return acronyms;
}

const BrainStructure* Structure(Atlas* atlas, const std::string& acronym)
{
    // Callers dereference the result at once, so the acronym must exist in the atlas's ontology.
    return atlas->GetOntology()->FindStructureByAcronym(acronym);
}

TEST_F(ModelSelectionTest, AProbedPointInsideItsSpaceMovesTheSeedAndAPointOnTheBoxHidesIt)
{
    Atlas* atlas = OpenAtlas("Model Brain");
    AtlasSpace* space = atlas->GetSpace(0);
    // The view grid is 33 x 20 x 28 voxels.
    struct Case
    {
        const char* name;
        float x, y, z;
        std::vector<ModelEvent> expected;
        bool seedVisible;
        std::array<float, 3> seed;
    };
    // Inside: 3.3/33 = 0.1, 4/20 = 0.2 and 14/28 = 0.5 give the expected seed. Points with x of 0
    // or y of 20 lie on the box; they expect one extra event, a hidden seed, no seed space and a
    // zero seed.
    const Case cases[] = {
        {"inside", 3.3f, 4.0f, 14.0f, {{19, 0}, {15, 1}, {15, 0}, {18, 0}}, true, {0.1f, 0.2f, 0.5f}},
        {"on the lower face", 0.0f, 4.0f, 14.0f, {{19, 0}, {15, 1}, {15, 0}, {15, 0}, {18, 0}}, false, {0, 0, 0}},
        {"on the upper face", 3.3f, 20.0f, 14.0f, {{19, 0}, {15, 1}, {15, 0}, {15, 0}, {18, 0}}, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrainExpressionModel model(atlas);
        auto dataSet = MakeDataSet(space, 1);
        Expressor* point = AddPoint(*dataSet, space, c.x, c.y, c.z);
        model.AddGene(dataSet, false);
        RecordingListener listener;
        model.AddListener(&listener);
        // With notify on, probing also makes the data set current, which is why its probe index
        // reads 0.
        model.SetProbe(dataSet.get(), space, point, true);
        EXPECT_EQ(listener.events, c.expected);
        EXPECT_EQ(model.GetCurrentGene(), dataSet.get());
        EXPECT_EQ(model.GetProbeGeneIndex(), 0);
        EXPECT_EQ(model.IsSeedVisible(), c.seedVisible);
        EXPECT_EQ(model.GetSeedSpace(), c.seedVisible ? space : nullptr);
        for (std::size_t axis = 0; axis < 3; ++axis)
            EXPECT_FLOAT_EQ(model.GetSeedPosition()[axis], c.seed[axis]);

        listener.events.clear();
        // Probing the same point again must send nothing at all.
        model.SetProbe(dataSet.get(), space, point, true);
        EXPECT_THAT(listener.events, IsEmpty()) << "the same probe again";
    }
}

TEST_F(ModelSelectionTest, WithoutAProbeThereIsNoIndexAndNoAddress)
{
    Atlas* atlas = OpenAtlas("Model Brain");
    BrainExpressionModel model(atlas);
    model.AddGene(MakeDataSet(atlas->GetSpace(0), 1), false);
    // url starts non-empty so the test can see GetProbeUrl clear it on failure rather than leave
    // it untouched.
    std::string url = "stale";
    EXPECT_EQ(model.GetProbeGeneIndex(), -1);
    EXPECT_FALSE(model.GetProbeUrl(&url));
    EXPECT_EQ(url, "");
}

TEST_F(ModelSelectionTest, AFilterThatLeavesOutTheProbedStructureClearsTheProbe)
{
    Atlas* atlas = OpenAtlas("Model Brain");
    AtlasSpace* space = atlas->GetSpace(0);
    const BrainStructure* motor = Structure(atlas, "MO");
    BrainExpressionModel model(atlas);
    auto dataSet = MakeDataSet(space, 1);
    Expressor* point = AddPoint(*dataSet, space, 3, 4, 5, motor);
    model.AddGene(dataSet, false);
    // The probe is set quietly and before the listener joins, so only the filter calls below are
    // recorded.
    model.SetProbe(dataSet.get(), space, point, false);
    RecordingListener listener;
    model.AddListener(&listener);

    StructureMask keeping = atlas->GetOntology()->CreateStructureMask();
    // A filter that keeps MO, the probed point's structure, leaves the probe alone and sends only
    // the filter event.
    keeping |= motor->selfMask;
    model.SetExpressionFilter(keeping, true);
    EXPECT_EQ(model.GetProbeExpressor(), point);
    EXPECT_THAT(listener.events, ElementsAre(ModelEvent{kEventExpressionFilterChanged, 0}));

    listener.events.clear();
    // An empty mask filters out MO, so the probe is cleared. Notify is off, so there is no filter
    // event, yet the seed and probe events still arrive.
    model.SetExpressionFilter(atlas->GetOntology()->CreateStructureMask(), false);
    EXPECT_EQ(model.GetProbeExpressor(), nullptr);
    EXPECT_THAT(listener.events, ElementsAre(ModelEvent{kEventSeedChanged, 0}, ModelEvent{kEventSeedChanged, 0},
                                             ModelEvent{kEventProbeChanged, 0}));
}

TEST_F(ModelSelectionTest, DrawnStructuresDecideTheHighlightAndTheSeedLayers)
{
    Atlas* atlas = OpenAtlas("Model Brain");
    const BrainOntology* ontology = atlas->GetOntology();
    const BrainStructure* motor = Structure(atlas, "MO");
    BrainExpressionModel model(atlas);
    RecordingListener listener;
    model.AddListener(&listener);

    // A highlight on a visible section survives.
    model.SetHighlightedStructure(motor, false);
    // With section 1 visible, an empty structure set does not drop the highlight.
    model.SetMprPlaneVisible(1, true, false);
    model.SetAtlasStructures(ontology->CreateStructureMask(), true);
    EXPECT_EQ(model.GetHighlightedStructure(), motor);
    model.SetMprPlaneVisible(1, false, false);
    // With no section visible, the highlight goes. Notify is off here, so the log shows only the
    // highlight event, after the first call's structures event.
    model.SetAtlasStructures(ontology->CreateStructureMask(), false);
    EXPECT_EQ(model.GetHighlightedStructure(), nullptr);
    EXPECT_THAT(listener.events, ElementsAre(ModelEvent{kEventAtlasStructuresChanged, 0},
                                             ModelEvent{kEventHighlightedStructureChanged, 0}));

    listener.events.clear();
    StructureMask seedLayer = ontology->CreateStructureMask();
    seedLayer |= Structure(atlas, "PMAP")->selfMask;
    // Drawing only PMAP makes the seed visible in space 0, with a seed event carrying 1 after the
    // structures event.
    model.SetAtlasStructures(seedLayer, true);
    EXPECT_TRUE(model.IsSeedVisible());
    EXPECT_EQ(model.GetSeedSpace(), atlas->GetSpace(0));
    EXPECT_THAT(listener.events,
                ElementsAre(ModelEvent{kEventAtlasStructuresChanged, 0}, ModelEvent{kEventSeedChanged, 1}));

    // An atlas of several spaces has no obvious seed space.
    Atlas* human = OpenAtlas("Human Brain");
    BrainExpressionModel several(human);
    StructureMask seed = human->GetOntology()->CreateStructureMask();
    seed |= Structure(human, "SEED")->selfMask;
    several.SetAtlasStructures(seed, false);
    EXPECT_TRUE(several.IsSeedVisible());
    EXPECT_EQ(several.GetSeedSpace(), nullptr);
    // An empty structure set hides the seed again.
    several.SetAtlasStructures(human->GetOntology()->CreateStructureMask(), false);
    EXPECT_FALSE(several.IsSeedVisible());
}

TEST_F(ModelSelectionTest, SelectingTheStructuresOfDataSetsTakesThoseWhereTheyExpress)
{
    Atlas* atlas = OpenAtlas("Model Brain");
    AtlasSpace* space = atlas->GetSpace(0);
    BrainExpressionModel model(atlas);
    auto first = MakeDataSet(space, 1);
    AddPoint(*first, space, 1, 1, 1, Structure(atlas, "MO"), 0.3f);
    AddPoint(*first, space, 1, 1, 2, Structure(atlas, "SS"), 0.25f);
    AddPoint(*first, space, 1, 1, 3, nullptr, 0.9f);
    auto second = MakeDataSet(space, 2);
    AddPoint(*second, space, 1, 1, 1, Structure(atlas, "CP"), 600.0f);
    AddPoint(*second, space, 1, 1, 2, Structure(atlas, "MO"), 600.0f);
    auto faint = MakeDataSet(space, 3);
    AddPoint(*faint, space, 1, 1, 1, Structure(atlas, "CP"), 0.25f);
    for (const auto& dataSet : {first, second, faint})
        model.AddGene(dataSet, false);
    model.SelectBasicStructures();
    RecordingListener listener;
    model.AddListener(&listener);

    // 0 and 1 pick first and second; 7 is past the three data sets and adds nothing.
    const int both[] = {0, 1, 7};
    model.SelectStructuresOfGenes(both, 3);
    // MO at 0.3 is taken while SS and faint's CP at 0.25 are not, so the density cutoff lies
    // between 0.25 and 0.3. The point with no structure adds nothing. CP comes from second at 600.
    EXPECT_THAT(Acronyms(model.GetAtlasStructures(), atlas), UnorderedElementsAreArray({"MO", "CP"}));
    const int faintOnly[] = {2};
    // The result replaces the earlier selection rather than adding to it: MO and CP disappear, and
    // faint's only point is too weak.
    model.SelectStructuresOfGenes(faintOnly, 1);
    EXPECT_THAT(Acronyms(model.GetAtlasStructures(), atlas), IsEmpty());
    EXPECT_THAT(listener.events, ElementsAre(ModelEvent{kEventAtlasStructuresChanged, 0},
                                             ModelEvent{kEventAtlasStructuresChanged, 0}));
}

TEST_F(ModelSelectionTest, DefaultAndBasicSelectionsFollowTheAtlas)
{
    struct Case
    {
        const char* atlas;
        bool basic;
        std::vector<std::string> expected;
        // Left out of a selection of nearly everything.
        std::vector<std::string> missing;
        std::vector<ModelEvent> events;
    };
    // Expected logs by raw event code and parameter, compared whole against the listener's events.
    const std::vector<ModelEvent> one = {{2, 0}};
    const std::vector<ModelEvent> twoWithSeed = {{2, 0}, {15, 1}, {2, 0}};
    const std::vector<std::string> levelOne = {"CTX", "CNU", "IB", "MB", "HB", "CB", "FT", "VS"};
    // The mouse atlas numbers these levels 100 and 200, the developing mouse
    // atlas 1 and 5.
    const std::vector<std::string> levelTwo = {"ISO", "OLF", "HPF", "STR", "PAL", "TH", "HY", "SC", "IC", "MBT", "P",
                                               "MY", "CBX", "CBN", "CC", "INT", "AC", "FX", "VL", "V3", "V4"};
    std::vector<std::string> levelOneAndLayers = levelOne;
    // Model Brain's basic selection also includes its layer structures SEED and PMAP.
    levelOneAndLayers.insert(levelOneAndLayers.end(), {"SEED", "PMAP"});
    // An empty missing list means the selection must equal expected in any order. A non-empty one
    // means every structure of the full mask except those acronyms, in ontology order.
    const Case cases[] = {
        {"Projection Brain", false, levelTwo, {}, one},
        {"Projection Brain", true, levelOne, {}, one},
        {"Developing Brain", false, levelTwo, {}, one},
        {"Developing Brain", true, levelOne, {}, one},
        {"Model Brain", true, levelOneAndLayers, {}, one},
        {"Model Brain", false, {}, {"BRN"}, twoWithSeed},
        {"Human Brain", false, {}, {"BRN", "OPT1", "OPT2", "OPT4", "SURF"}, twoWithSeed},
        {"Human Brain", true, {"OPT1", "OPT2", "OPT4", "SURF"}, {}, {{2, 0}, {2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.atlas) + (c.basic ? " basic" : " default"));
        Atlas* atlas = OpenAtlas(c.atlas);
        BrainExpressionModel model(atlas);
        RecordingListener listener;
        model.AddListener(&listener);
        if (c.basic)
            model.SelectBasicStructures();
        else
            model.SelectDefaultStructures();
        EXPECT_EQ(listener.events, c.events);
        std::vector<std::string> selected = Acronyms(model.GetAtlasStructures(), atlas);
        if (c.missing.empty()) {
            EXPECT_THAT(selected, UnorderedElementsAreArray(c.expected));
            continue;
        }
        // For example, Model Brain's default expects every acronym of the full mask except BRN.
        std::vector<std::string> everything = Acronyms(atlas->GetOntology()->CreateFullStructureMask(), atlas);
        std::vector<std::string> expected;
        for (const std::string& acronym : everything) {
            if (std::find(c.missing.begin(), c.missing.end(), acronym) == c.missing.end())
                expected.push_back(acronym);
        }
        // Ordered comparison works because both lists come from Acronyms over the same ontology.
        EXPECT_THAT(selected, ElementsAreArray(expected));
    }
}

std::shared_ptr<MicroarrayExpression> Probe(AtlasSpace* space, int probeId, const std::vector<int>& keys)
{
    // Sample k sits at x = 3 + k, y 4, z 5, with index k, id keys[k] and value k. For keys {503,
    // 502}, id 503 is at x 3 and id 502 at x 4.
    auto probe = std::make_shared<MicroarrayExpression>("gene", "SYM", "P", probeId, 2, 3);
    auto points = std::make_shared<PointSet>();
    std::vector<float> values;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        SamplePoint sample;
        sample.x = 3.0f + static_cast<float>(k);
        sample.y = 4.0f;
        sample.z = 5.0f;
        sample.index = static_cast<int>(k);
        sample.id = keys[k];
        points->GetPoints().push_back(sample);
        values.push_back(static_cast<float>(k));
    }
    probe->SetSampleValues(values.data(), points, space);
    return probe;
}

TEST_F(ModelSelectionTest, SwitchingBetweenProbesOfTheHumanAtlasKeepsTheProbedSample)
{
    Atlas* atlas = OpenAtlas("Human Brain");
    AtlasSpace* donor = atlas->GetSpace(1);
    BrainExpressionModel model(atlas);
    // Both probes share ids 502 and 503 but in different order, so the same sample sits at a
    // different position in each.
    auto first = Probe(donor, 11, {501, 502, 503});
    auto second = Probe(donor, 12, {503, 502});
    model.AddGene(first, false);
    model.AddGene(second, false);

    // Expressor 2 of first is id 502, which is also expressor 2 of second, so switching the
    // current gene keeps that sample probed.
    model.SetProbe(first.get(), donor, first->FindExpressor(2, donor), true);
    model.SetCurrentGene(second.get(), true);
    EXPECT_EQ(model.GetProbeGene(), second.get());
    EXPECT_EQ(model.GetProbeExpressor(), second->FindExpressor(2, donor));

    // Probing another sample of another probe probes that sample.
    model.SetProbe(first.get(), donor, first->FindExpressor(3, donor), true);
    EXPECT_EQ(model.GetProbeGene(), first.get());
    EXPECT_EQ(model.GetProbeExpressor(), first->FindExpressor(3, donor));
    // Expressor 3 of first is its third sample, id 503 at x = 3 + 2 = 5, so the seed's x is 5 over
    // the space's x dimension.
    EXPECT_FLOAT_EQ(model.GetSeedPosition()[0], 5.0f / static_cast<float>(donor->GetDimensions()[0]));
    model.SetCurrentGene(second.get(), true);
    // In second, id 503 is expressor 1, so switching back must probe that one.
    EXPECT_EQ(model.GetProbeExpressor(), second->FindExpressor(1, donor));
}

}
