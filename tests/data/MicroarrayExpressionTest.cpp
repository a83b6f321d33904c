/*
 * Exercises MicroarrayExpression, a data set of sampled levels per atlas space. SetSampleValues
 * takes a level array and a PointSet and builds a table for the space: mean, then deviation, then
 * the levels. From the same input it builds 1-based expressors, a map between sample keys and
 * expressor ids, and groups of expressors by structure. The tests also cover skipped samples, the
 * info text, drawing positions with and without a StructureMeshSet factory, and web or viewer URLs
 * built through BrainExpressionModel. Sample, Samples and Ids are small helpers for building input
 * and reading results.
 */
#include "ModelFixture.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/PointSet.h"
#include "atlas/StructureMeshSet.h"
#include "data/BrainExpressionModel.h"
#include "data/MicroarrayExpression.h"
#include "support/ThrownText.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>

using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// Infinity marks a missing level in the values array.
constexpr float kMissing = std::numeric_limits<float>::infinity();
// Database id of "Motor area, layers 1-3" in the demo ontology.
constexpr int kMotorAreaId = 7055;

// valueIndex selects the entry of the values array this point reads, and key is the sample key
// that FindExpressorId and GetSampleKey translate. Points default to the motor area structure.
SamplePoint Sample(float x, float y, float z, int valueIndex, int key, int structureId = kMotorAreaId)
{
    SamplePoint point;
    point.x = x;
    point.y = y;
    point.z = z;
    point.index = valueIndex;
    point.id = key;
    point.structureId = structureId;
    return point;
}

// Wraps the points in a fresh shared PointSet, as SetSampleValues and SetSamplePoints expect.
std::shared_ptr<PointSet> Samples(const std::vector<SamplePoint>& points)
{
    auto set = std::make_shared<PointSet>();
    set->GetPoints() = points;
    return set;
}

// Collects expressor ids in table order, which shows gaps left by skipped samples.
std::vector<int> Ids(const std::vector<Expressor>& table)
{
    std::vector<int> ids;
    for (const Expressor& point : table)
        ids.push_back(point.id);
    return ids;
}

using MicroarrayExpressionTest = ModelTest;

TEST_F(MicroarrayExpressionTest, EachSampleBecomesAnExpressorWithItsLevelAndAnIndexEntry)
{
    Atlas* atlas = OpenAtlas("Human Brain");
    AtlasSpace* space = atlas->GetSpace(1);
    MicroarrayExpression probe("sonic hedgehog", "SHH", "A_23_P1", 77, 6469, 6469);
    EXPECT_EQ(probe.GetId(), 77);
    // A new probe's default range runs from 0 to 16.
    EXPECT_EQ(probe.defaultRange, (std::pair<float, float>{0.0f, 16.0f}));

    const float values[] = {8.0f, 10.0f, 12.0f};
    auto points = Samples({Sample(3, 4, 5, 0, 9001), Sample(6, 7, 8, 1, 9002, 0), Sample(9, 10, 11, 2, 9003)});
    // Passing the space here also adds it to the probe, as GetSpace(0) shows below.
    probe.SetSampleValues(values, points, space);

    EXPECT_EQ(probe.title, "SHH - A_23_P1");
    EXPECT_EQ(probe.GetSpace(0), space);
    std::vector<float>* table = probe.GetSampleValues(space);
    ASSERT_NE(table, nullptr);
    // The table starts with the mean, 10, and the population deviation sqrt((4 + 0 + 4) / 3) =
    // sqrt(8/3) ≈ 1.63299, followed by the three levels in order.
    EXPECT_THAT(*table, ElementsAre(10.0f, testing::FloatEq(1.6329932f), 8.0f, 10.0f, 12.0f));
    std::vector<Expressor>& expressors = *probe.GetExpressors(space);
    ASSERT_EQ(expressors.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Expressor ids are 1-based positions in the point list, and every expressor gets a
        // density of 6000.
        EXPECT_EQ(expressors[i].id, static_cast<int>(i + 1));
        EXPECT_EQ(expressors[i].intensity, values[i]);
        EXPECT_EQ(expressors[i].density, 6000.0f);
        // Keys and ids translate both ways, for example key 9002 ↔ id 2.
        EXPECT_EQ(probe.FindExpressorId(9001 + static_cast<int>(i), space), static_cast<int>(i + 1));
        EXPECT_EQ(probe.GetSampleKey(static_cast<int>(i + 1), space), 9001 + static_cast<int>(i));
    }
    EXPECT_EQ(expressors[0].x, 3.0f);
    EXPECT_EQ(expressors[2].z, 11.0f);
    const BrainStructure* motor = atlas->GetOntology()->FindStructureById(kMotorAreaId);
    EXPECT_EQ(expressors[0].structure, motor);
    // Without a structure id the point's own structure is looked up.
    EXPECT_NE(expressors[1].structure, nullptr);
    std::vector<ExpressorGroup>& groups = *probe.GetExpressorGroups(space);
    // Groups are indexed by the structure's index. The motor group must contain expressors 0 and 2
    // and may hold more, because expressor 1's own structure is looked up.
    EXPECT_THAT(groups[static_cast<std::size_t>(motor->index)].expressors,
                testing::IsSupersetOf({&expressors[0], &expressors[2]}));

    // A null space returns the points but not the values. Another space, unknown keys and
    // out-of-range ids give null or 0.
    EXPECT_EQ(probe.GetSamplePoints(nullptr), points);
    EXPECT_EQ(probe.GetSampleValues(nullptr), nullptr);
    EXPECT_EQ(probe.GetSamplePoints(atlas->GetSpace(0)), nullptr);
    EXPECT_EQ(probe.FindExpressorId(9001, atlas->GetSpace(0)), 0);
    EXPECT_EQ(probe.FindExpressorId(9999, space), 0);
    EXPECT_EQ(probe.GetSampleKey(4, space), 0);

    // An empty probe name becomes "n/a" and the title falls back to the symbol alone. With no
    // values and no points the table is empty, without even a mean or deviation.
    MicroarrayExpression unnamed("", "GENE", "", 1, 0, 0);
    unnamed.SetSampleValues(nullptr, Samples({}), OpenAtlas("Model Brain")->GetSpace(0));
    EXPECT_EQ(unnamed.probeName, "n/a");
    EXPECT_EQ(unnamed.title, "GENE");
    EXPECT_TRUE(unnamed.GetSampleValues(unnamed.GetSpace(0))->empty());
    EXPECT_TRUE(unnamed.GetExpressors(nullptr)->empty());
    // A null space is refused with std::invalid_argument.
    EXPECT_EQ(ThrownText<std::invalid_argument>([&] { unnamed.SetSampleValues(values, points, nullptr); }),
              "Microarray samples need an atlas space.");
}

TEST_F(MicroarrayExpressionTest, MeanAndDeviationSkipMissingLevelsAndAreNeverNotANumber)
{
    struct Case
    {
        std::vector<float> values;
        float mean;
        float deviation;
    };
    // Worked cases: {-2, 4, 10} gives mean 4 and deviation sqrt((36 + 0 + 36) / 3) = sqrt(24) ≈
    // 4.899. Missing and NaN levels are left out, so {NaN, 3, 5} gives mean 4 and deviation 1.
    // All-zero or all-missing levels give a deviation of 1, while equal nonzero levels give 0.
    const Case cases[] = {
        {{8, 10, 12}, 10.0f, 1.6329932f},
        // Levels below 0 count, unlike the intensities of other data sets.
        {{-2, 4, 10}, 4.0f, 4.8989795f},
        {{kMissing, 4, 6}, 5.0f, 1.0f},
        {{0, 0, 0}, 0.0f, 1.0f},
        {{5, 5, 5}, 5.0f, 0.0f},
        {{kMissing, kMissing, kMissing}, 0.0f, 1.0f},
        {{std::nanf(""), 3, 5}, 4.0f, 1.0f},
    };
    AtlasSpace* space = OpenAtlas("Human Brain")->GetSpace(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.values));
        MicroarrayExpression probe("gene", "SYM", "P", 1, 2, 3);
        probe.SetSampleValues(c.values.data(), Samples({Sample(3, 4, 5, 0, 1), Sample(4, 4, 5, 1, 2), Sample(5, 4, 5, 2, 3)}),
                              space);
        std::vector<float>& table = *probe.GetSampleValues(space);
        EXPECT_FLOAT_EQ(table[0], c.mean);
        EXPECT_FLOAT_EQ(table[1], c.deviation);
        EXPECT_FLOAT_EQ(probe.meanIntensity, c.mean);
        EXPECT_FLOAT_EQ(probe.intensityDeviation, c.deviation);
        // Missing levels stay in the table and reach their expressors.
        EXPECT_EQ(probe.GetExpressors(space)->front().intensity == kMissing, c.values[0] == kMissing);
    }
}

TEST_F(MicroarrayExpressionTest, SamplesWithoutPositionOrLevelGetNoExpressorAndTheTableStaysSearchable)
{
    AtlasSpace* space = OpenAtlas("Human Brain")->GetSpace(0);
    MicroarrayExpression probe("gene", "SYM", "P", 1, 2, 3);
    const float values[] = {1, 2, 3, 4, 5, 6, 7};
    // Samples 2 to 5 are rejected for a negative x, a negative index, a NaN y and index 7 past the
    // seven values. Samples 6 and 7 read values[5] and values[6].
    probe.SetSampleValues(values,
                          Samples({
                              Sample(3, 4, 5, 0, 101),
                              Sample(-1, 4, 5, 1, 102),
                              Sample(3, 4, 5, -1, 103),
                              Sample(3, std::nanf(""), 5, 3, 104),
                              Sample(3, 4, 5, 7, 105),
                              Sample(6, 4, 5, 5, 106),
                              Sample(7, 4, 5, 6, 101),
                          }),
                          space);
    std::vector<Expressor>& table = *probe.GetExpressors(space);
    // Ids are not compacted: the kept samples keep their positions 1, 6 and 7.
    EXPECT_THAT(Ids(table), ElementsAre(1, 6, 7));
    for (int id : {1, 6, 7})
        EXPECT_EQ(probe.FindExpressor(id, space)->id, id);
    for (int id : {0, 2, 3, 4, 5})
        EXPECT_EQ(probe.FindExpressor(id, space), nullptr) << id;
    EXPECT_EQ(probe.FindExpressor(6, space)->intensity, 6.0f);
    // The first sample of a key keeps it.
    EXPECT_EQ(probe.FindExpressorId(101, space), 1);
    // Sample 7 reuses key 101, so it gets an expressor but no key of its own.
    EXPECT_EQ(probe.GetSampleKey(7, space), 0);
    EXPECT_EQ(probe.FindExpressorId(106, space), 6);
    for (int key : {102, 103, 104, 105})
        EXPECT_EQ(probe.FindExpressorId(key, space), 0) << key;

    // Points given again without their values find no level at all.
    probe.SetSamplePoints(space, Samples({Sample(3, 4, 5, 0, 101)}));
    // Replacing the points of a space that already has values rebuilds its expressors, and the one
    // point gives one expressor.
    EXPECT_EQ(probe.GetExpressors(space)->size(), 1u);
    MicroarrayExpression valueless("gene", "SYM", "P", 1, 2, 3);
    // A probe given only a space and points, never values, gets no expressors.
    valueless.AddSpace(space);
    valueless.SetSamplePoints(space, Samples({Sample(3, 4, 5, 0, 101)}));
    EXPECT_TRUE(valueless.GetExpressors(space)->empty());
}

TEST_F(MicroarrayExpressionTest, ProbeTextGivesLevelZScoreAndMniPosition)
{
    AtlasSpace* space = OpenAtlas("Human Brain")->GetSpace(0);
    MicroarrayExpression probe("gene", "SYM", "P", 1, 2, 3);
    const float values[] = {8, 10, 12};
    probe.SetSampleValues(values, Samples({Sample(11, 5, 21, 0, 1), Sample(4, 4, 5, 1, 2), Sample(5, 4, 5, 2, 3, 0)}),
                          space);
    std::stringstream text;
    // The z-score is (8 − 10) / 1.63299 ≈ −1.22474. The MNI line is derived from the sample
    // position 11, 5, 21.
    probe.WriteExpressorInfo(text, probe.FindExpressor(1, space), space);
    // The fixed notation stays on the stream.
    text << " " << 0.75f;
    // The trailing "1" is 0.75 printed in fixed notation with no decimals, which the writer leaves
    // set on the stream.
    EXPECT_EQ(text.str(), "Gene: SYM\n"
                          "Annotation: Motor area, layers 1-3 (MO1-3) \n"
                          "Log2 Level: 8\n"
                          "Z-score: -1.22474\n"
                          "MNI Coord.: -2, -2, 3 1");

    std::stringstream nothing;
    // A null expressor or a null space writes nothing at all.
    probe.WriteExpressorInfo(nothing, nullptr, space);
    probe.WriteExpressorInfo(nothing, probe.FindExpressor(1, space), nullptr);
    EXPECT_EQ(nothing.str(), "");
}

// A mesh set that reports one fixed centre for every structure, and nullptr when no structure is
// given.
class CentreMeshSet : public StructureMeshSet
{
public:
    explicit CentreMeshSet(std::array<float, 3> point)
        : centre(point)
    {
    }
    const float* GetStructureCenter(const BrainStructure* structure) override { return structure ? centre.data() : nullptr; }

private:
    std::array<float, 3> centre;
};

TEST_F(MicroarrayExpressionTest, SamplesAreDrawnOnTheSurfaceElseAtTheirStructuresCentreElseWhereTheyAre)
{
    Atlas* atlas = OpenAtlas("Human Brain");
    // The first space has surface points for keys 501 and 502.
    AtlasSpace* surfaced = atlas->GetSpace(0);
    AtlasSpace* plain = atlas->GetSpace(1);
    MicroarrayExpression probe("gene", "SYM", "P", 1, 2, 3);
    const float values[] = {8, 10, 12};
    // Both spaces get the same samples; the third sample has structure id 0, so its structure is
    // looked up from its position.
    for (AtlasSpace* space : {surfaced, plain})
        probe.SetSampleValues(values, Samples({Sample(3, 4, 5, 0, 501), Sample(6, 7, 8, 1, 7), Sample(9, 9, 9, 2, 8, 0)}),
                              space);

    // Returns the drawn position of expressor id in the given space, as a vector for matchers.
    auto positionOf = [&](AtlasSpace* space, int id) {
        float out[3];
        probe.GetExpressorPosition(probe.FindExpressor(id, space), space, out);
        return std::vector<float>(out, out + 3);
    };
    // Without a mesh set, as in every program without the scene library.
    EXPECT_THAT(positionOf(plain, 2), ElementsAre(6, 7, 8));
    // Key 501 has a surface point in the first space, and that point replaces its sample position.
    EXPECT_THAT(positionOf(surfaced, 1), ElementsAre(1.5f, 2.5f, 3.5f));

    // Once the factory is installed, space 1 gets the centre 20, 21, 22, and the other spaces get
    // 20, 0, 22, a centre with y at 0.
    SetStructureMeshSetFactory([](AtlasSpace* space) {
        return std::make_unique<CentreMeshSet>(space->GetIndex() == 1 ? std::array<float, 3>{20, 21, 22}
                                                                       : std::array<float, 3>{20, 0, 22});
    });
    // In the plain space the expressor now moves to its structure's centre.
    EXPECT_THAT(positionOf(plain, 2), ElementsAre(20, 21, 22));
    // A centre with y at 0 is not used, so the sample position stays.
    EXPECT_THAT(positionOf(surfaced, 2), ElementsAre(6, 7, 8)) << "a centre on the volume's face";
    // A surface point still wins over any centre.
    EXPECT_THAT(positionOf(surfaced, 1), ElementsAre(1.5f, 2.5f, 3.5f));
    float out[3] = {1, 1, 1};
    // A null expressor zeroes the output instead of leaving it untouched.
    probe.GetExpressorPosition(nullptr, plain, out);
    EXPECT_THAT(out, ElementsAre(0, 0, 0));
    for (AtlasSpace* space : {surfaced, plain})
        space->UnloadImages();
}

TEST_F(MicroarrayExpressionTest, AddressesNameTheProbeAndTheProbedSampleInTheModelsColours)
{
    Atlas* atlas = OpenAtlas("Human Brain");
    AtlasSpace* space = atlas->GetSpace(2);
    auto probe = std::make_shared<MicroarrayExpression>("gene", "SYM", "P", 77, 2, 3);
    const float values[] = {8, 10};
    probe->SetSampleValues(values, Samples({Sample(3, 4, 5, 0, 4401), Sample(6, 7, 8, 1, 4402)}), space);
    // The web URL ends with the probe id, 77, once samples exist. A probe without samples has an
    // empty URL.
    EXPECT_EQ(probe->GetWebUrl(), "http://human.invalid/probe/77");
    EXPECT_EQ(MicroarrayExpression("gene", "SYM", "P", 77, 2, 3).GetWebUrl(), "");

    BrainExpressionModel model(atlas);
    model.AddGene(probe, false);
    std::string url = "old";
    // With no probed sample the model returns false and clears the old string.
    EXPECT_FALSE(model.GetProbeUrl(&url));
    EXPECT_EQ(url, "");
    EXPECT_EQ(probe->GetProbeUrl(model), "");

    // Probing expressor 2 selects well key 4402. The donor in the URL is 3, the last constructor
    // argument.
    model.SetProbe(probe.get(), space, probe->FindExpressor(2, space), false);
    model.SetGeneColorMode(2, false);
    EXPECT_TRUE(model.GetProbeUrl(&url));
    // Colour mode 2 gives the "jet" map with range 2 to 10, and mode 5 gives "bluered" with range
    // −2.5 to 2.5.
    EXPECT_EQ(url, "http://human.invalid/viewer?probe=77&donor=3&well=4402&colormap=jet&range=2,10");
    model.SetGeneColorMode(5, false);
    model.GetProbeUrl(&url);
    EXPECT_EQ(url, "http://human.invalid/viewer?probe=77&donor=3&well=4402&colormap=bluered&range=-2.5,2.5");
}

}
