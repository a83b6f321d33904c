/*
 * Runs MicroarrayFetcher against a loopback HTTP server whose JSON answers a fixture script writes
 * into a temporary folder. Each answer can be served whole or three bytes at a time. The fetcher's
 * reports arrive through the pumped GUI dispatcher at a FetchOutcomeListener, which owns the
 * fetcher and may delete it inside the report. After a completed fetch, CreateExpression builds
 * one MicroarrayExpression per probe in a BrainExpressionModel, sharing out the levels over the
 * donors' atlas spaces, and may choose a probed sample from the donor, well and structure given.
 * SetUp must install the dispatcher and start the server before any fetch, and TearDown requires
 * the network queue to shut down.
 */
#include "ModelFixture.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/PointSet.h"
#include "core/NetworkQueue.h"
#include "core/ThreadCall.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneFetchCompletionListener.h"
#include "data/MicroarrayExpression.h"
#include "data/MicroarrayFetcher.h"
#include "platform/PumpedGuiDispatcher.h"
#include "support/Fixtures.h"
#include "support/LoopbackHttpServer.h"
#include "support/TemporaryFolder.h"
#include "support/ThrownText.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>

using namespace std::chrono_literals;
using testing::ElementsAre;

namespace {

constexpr const char* kUnexpectedFormat = "The retrieved microarray data were in an unexpected format.";
// Structure ids in the demo ontology. From the cases below, the isocortex contains the
// somatosensory area, and the motor area is the parent of motor layers 1-3 and 4-6.
constexpr int kSomatosensory = 7077;
constexpr int kIsocortex = 7033;
constexpr int kMotorArea = 7044;
constexpr int kMotorLayers13 = 7055;
constexpr int kMotorLayers46 = 7066;

// What the fetcher told its listener. Like the document, it may own the
// fetcher and delete it when the fetch ends.
class FetchOutcomeListener : public GeneFetchCompletionListener
{
public:
    // Records whether the report carried data, which these tests expect it never does. It ends
    // before throwing, so the ending is recorded even when the listener fails.
    void OnFetchComplete(GeneFetcher* fetcher, const unsigned char* data, int size) override
    {
        completedWithData = data != nullptr || size != 0;
        End(fetcher, "complete");
        if (throwOnComplete)
            throw std::runtime_error("listener failed");
    }
    // Keeps the user message so tests can compare the exact sentence.
    void OnFetchFailed(GeneFetcher* fetcher, const std::string& text) override
    {
        messages.push_back(text);
        End(fetcher, "failed");
    }

    // The fetcher under test is held here so that End can destroy it inside the fetcher's own
    // callback when deleteOnEnd is set.
    std::unique_ptr<MicroarrayFetcher> owned;
    bool deleteOnEnd = false;
    bool throwOnComplete = false;
    bool completedWithData = false;
    // Outcome names in report order: "complete" or "failed".
    std::vector<std::string> ended;
    std::vector<std::string> messages;

private:
    // Deletes only the fetcher the listener owns, never another fetcher that reports to it.
    void End(GeneFetcher* fetcher, const std::string& how)
    {
        ended.push_back(how);
        if (deleteOnEnd && owned.get() == fetcher)
            owned.reset();
    }
};

// Reads a whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class MicroarrayFetcherTest : public ModelTest
{
protected:
    void SetUp() override
    {
        // The dispatcher is set first so that the fetcher's reports are queued to guiLoop and run
        // only while a test pumps it.
        ThreadCall::SetMainDispatcher(guiLoop);
        // The script must write every answer file before the server can serve it.
        ASSERT_EQ(RunFixtureScript("make_microarray_answers.py", {answers.Path().string()}), 0);
        auto& handlers = server.Handlers();
        // /answer/<name> returns the generated file in one piece.
        handlers.Get(R"(/answer/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
            response.set_content(ReadFile(answers.Path() / request.matches[1].str()), "application/json");
        });
        // Three bytes at a time, so every token may be cut.
        handlers.Get(R"(/trickle/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
            // The body is held by a shared pointer because the content provider runs after this
            // handler has returned.
            auto body = std::make_shared<std::string>(ReadFile(answers.Path() / request.matches[1].str()));
            // All chunks are written in a single provider call, then the stream is closed.
            response.set_chunked_content_provider("application/json", [body](std::size_t, httplib::DataSink& sink) {
                for (std::size_t at = 0; at < body->size(); at += 3)
                    sink.write(body->data() + at, std::min<std::size_t>(3, body->size() - at));
                sink.done();
                return true;
            });
        });
        handlers.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            // Answers 404 with no body, for the transfer failure test.
            response.status = 404;
        });
        server.Start();
        atlas = OpenAtlas("Human Brain");
    }

    // Any fetch still running must stop within 5 s, or the test fails.
    void TearDown() override { EXPECT_TRUE(NetworkQueue::Instance()->ShutDown(5s)); }

    // Fetches an answer to the end; the fetcher stays with the listener.
    void Fetch(const std::string& target, int donor = 0, int well = 0, int structure = 0)
    {
        // Constructing the fetcher starts the transfer. The loop is pumped for up to 60 s until
        // the listener records an ending.
        listener.owned = std::make_unique<MicroarrayFetcher>(server.Url(target), atlas, donor, well, structure,
                                                             &listener);
        ASSERT_TRUE(guiLoop->PumpUntil([&] { return !listener.ended.empty(); }, 60s));
    }

    // Only valid while the listener still owns the fetcher, that is, without deleteOnEnd.
    MicroarrayFetcher& Fetcher() { return *listener.owned; }

    // Fetches an answer that must read whole and builds its data sets.
    void FetchInto(const std::string& target, BrainExpressionModel& model)
    {
        Fetch(target);
        // Stops the test unless the fetch ended in exactly one completion.
        ASSERT_EQ(listener.ended, (std::vector<std::string>{"complete"}));
        Fetcher().CreateExpression(&model);
    }

    // Returns just the levels of a space, dropping the mean and deviation. Data sets that are not
    // microarray probes give an empty list.
    std::vector<float> Levels(GeneExpression* dataSet, int space)
    {
        auto* probe = dynamic_cast<MicroarrayExpression*>(dataSet);
        std::vector<float>* table = probe ? probe->GetSampleValues(atlas->GetSpace(space)) : nullptr;
        // Mean and deviation come first; a space without samples has neither.
        return table && table->size() > 2 ? std::vector<float>(table->begin() + 2, table->end())
                                          : std::vector<float>{};
    }

    std::shared_ptr<PumpedGuiDispatcher> guiLoop = std::make_shared<PumpedGuiDispatcher>();
    LoopbackHttpServer server;
    TemporaryFolder answers;
    Atlas* atlas = nullptr;
    FetchOutcomeListener listener;
};

TEST_F(MicroarrayFetcherTest, DonorsShareOutEachProbesLevelsInSampleOrder)
{
    for (const char* route : {"/answer/", "/trickle/"}) {
        SCOPED_TRACE(route);
        listener.ended.clear();
        Fetch(std::string(route) + "donor_example.json");
        ASSERT_EQ(listener.ended, (std::vector<std::string>{"complete"}));
        // The completion carries no data pointer or size; the parsed answer stays in the fetcher.
        EXPECT_FALSE(listener.completedWithData);
        EXPECT_FALSE(Fetcher().IsFetching());

        BrainExpressionModel model(atlas);
        Fetcher().CreateExpression(&model);
        ASSERT_EQ(model.GetGeneCount(), 2);
        auto* shh = dynamic_cast<MicroarrayExpression*>(model.GetGene(0));
        ASSERT_NE(shh, nullptr);
        EXPECT_EQ(shh->GetId(), 501);
        EXPECT_EQ(shh->geneId, 6469);
        EXPECT_EQ(shh->probeName, "P_501");
        EXPECT_EQ(shh->title, "SHH - P_501");
        // Probe 501's levels go to the donor spaces in sample order: 1.5 and 3.5 to space 0, 2.5
        // to space 1, none to space 2.
        EXPECT_THAT(Levels(shh, 0), ElementsAre(1.5f, 3.5f));
        EXPECT_THAT(Levels(shh, 1), ElementsAre(2.5f));
        EXPECT_THAT(Levels(shh, 2), ElementsAre());
        EXPECT_THAT(Levels(model.GetGene(1), 0), ElementsAre(4.0f, 6.0f));
        EXPECT_THAT(Levels(model.GetGene(1), 1), ElementsAre(5.0f));

        // The second point in space 0 keeps its key 103, has index 1 into that space's levels, and
        // takes its structure and position from the answer.
        std::vector<SamplePoint>& first = shh->GetSamplePoints(atlas->GetSpace(0))->GetPoints();
        ASSERT_EQ(first.size(), 2u);
        EXPECT_EQ(first[1].id, 103);
        EXPECT_EQ(first[1].index, 1);
        EXPECT_EQ(first[1].structureId, kMotorLayers13);
        EXPECT_EQ((std::vector<float>{first[1].x, first[1].y, first[1].z}), (std::vector<float>{12, 22, 32}));
        EXPECT_EQ(model.GetProbeGene(), nullptr) << "neither well nor structure asks for a probe";
    }
}

TEST_F(MicroarrayFetcherTest, SamplesWithoutDonorAreDroppedAndPositionsFollowAtoi)
{
    Fetch("/answer/sample_rules.json");
    ASSERT_EQ(listener.ended, (std::vector<std::string>{"complete"}));
    // The reader keeps one donor id per sample it accepted, in answer order; samples without a
    // donor are not counted.
    EXPECT_THAT(Fetcher().GetReader().GetDonorIds(), ElementsAre(1, 2, 2, 3, 3));

    BrainExpressionModel model(atlas);
    Fetcher().CreateExpression(&model);
    ASSERT_EQ(model.GetGeneCount(), 1);
    auto* probe = dynamic_cast<MicroarrayExpression*>(model.GetGene(0));
    EXPECT_THAT(Levels(probe, 0), ElementsAre(1.0f));
    EXPECT_THAT(Levels(probe, 1), ElementsAre(2.0f, 3.0f));
    EXPECT_THAT(Levels(probe, 2), ElementsAre(0.0f, 5.0f)) << "a null level reads as 0";

    struct Expected
    {
        int space;
        int key;
        std::vector<float> position;
    };
    const Expected expected[] = {
        {0, 201, {12, -3, 5}},
        {1, 204, {7, 8, 9}},
        {1, 205, {-1, -1, -1}}, // no "mri": not the previous sample's
        {2, 206, {-1, -1, -1}}, // two values
        {2, 207, {6, 7, 8}},    // numbers given as strings
    };
    std::map<int, std::size_t> seen;
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.key);
        // seen counts the points already checked per space, so each row takes the next point of
        // its space and that point's index must equal the count.
        const SamplePoint& point = probe->GetSamplePoints(atlas->GetSpace(e.space))->GetPoints().at(seen[e.space]);
        EXPECT_EQ(point.index, static_cast<int>(seen[e.space]++));
        EXPECT_EQ(point.id, e.key);
        EXPECT_EQ((std::vector<float>{point.x, point.y, point.z}), e.position);
        // Only samples with no negative coordinate may get an expressor, as in the expression
        // tests.
        bool placed = e.position[0] >= 0 && e.position[1] >= 0 && e.position[2] >= 0;
        EXPECT_EQ(probe->FindExpressorId(e.key, atlas->GetSpace(e.space)) != 0, placed);
    }
}

TEST_F(MicroarrayFetcherTest, ADroppedProbeKeepsItsLevelBlockSoLaterProbesTakeTheirOwn)
{
    BrainExpressionModel model(atlas);
    // ASSERT_NO_FATAL_FAILURE stops here if an assertion inside FetchInto failed.
    ASSERT_NO_FATAL_FAILURE(FetchInto("/answer/dropped_probe.json", model));
    ASSERT_EQ(model.GetGeneCount(), 2);
    EXPECT_EQ(model.GetGene(1)->GetId(), 703);
    EXPECT_EQ(model.GetGene(1)->name, "last gene") << "nothing of the dropped probe passes on";
    // The last probe reads its own levels, 5 and 6, not those left over from the dropped probe.
    EXPECT_THAT(Levels(model.GetGene(1), 0), ElementsAre(5.0f));
    EXPECT_THAT(Levels(model.GetGene(1), 1), ElementsAre(6.0f));
}

TEST_F(MicroarrayFetcherTest, ProbesMayOutnumberTheSamples)
{
    BrainExpressionModel model(atlas);
    ASSERT_NO_FATAL_FAILURE(FetchInto("/answer/more_probes_than_samples.json", model));
    ASSERT_EQ(model.GetGeneCount(), 5);
    for (int p = 0; p < 5; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(model.GetGene(p)->GetId(), 1301 + p);
        // Probe p takes 10p + 1 and 10p + 3 in space 0 and 10p + 2 in space 1; for example p = 2
        // gives 21 and 23, and 22.
        EXPECT_THAT(Levels(model.GetGene(p), 0), ElementsAre(10.0f * p + 1, 10.0f * p + 3));
        EXPECT_THAT(Levels(model.GetGene(p), 1), ElementsAre(10.0f * p + 2));
    }
}

TEST_F(MicroarrayFetcherTest, LevelsGivenAsTextAreReadAsByAtof)
{
    BrainExpressionModel model(atlas);
    ASSERT_NO_FATAL_FAILURE(FetchInto("/answer/level_texts.json", model));
    ASSERT_EQ(model.GetGeneCount(), 1);
    // Level texts go through atof, so text that atof reads as infinity arrives as infinity rather
    // than failing.
    EXPECT_THAT(Levels(model.GetGene(0), 0), ElementsAre(2.5f, std::numeric_limits<float>::infinity()));
    EXPECT_THAT(Levels(model.GetGene(0), 1), ElementsAre(16.0f));
}

TEST_F(MicroarrayFetcherTest, MalformedAnswersFailWithTheSentenceForTheUser)
{
    // Each malformed answer must fail with its user message. Only the bad MRI coordinate has its
    // own sentence.
    const std::pair<const char*, const char*> cases[] = {
        {"short_block.json", kUnexpectedFormat},
        {"long_block.json", kUnexpectedFormat},
        {"probe_without_levels.json", kUnexpectedFormat},
        {"null_probe_id.json", kUnexpectedFormat},
        {"fifth_mri_value.json", "Invalid MRI coordinates received."},
    };
    for (const char* route : {"/answer/", "/trickle/"}) {
        for (const auto& [name, message] : cases) {
            SCOPED_TRACE(std::string(route) + name);
            // A fresh listener for each case deletes the fetcher inside its report. The ending
            // must still be recorded once, as a failure.
            FetchOutcomeListener deleting;
            deleting.deleteOnEnd = true;
            deleting.owned = std::make_unique<MicroarrayFetcher>(server.Url(std::string(route) + name), atlas, 0,
                                                                 0, 0, &deleting);
            ASSERT_TRUE(guiLoop->PumpUntil([&] { return !deleting.ended.empty(); }, 60s));
            EXPECT_FALSE(deleting.owned) << "deleted inside the report";
            EXPECT_EQ(deleting.ended, (std::vector<std::string>{"failed"}));
            EXPECT_THAT(deleting.messages, ElementsAre(message));
        }
    }
    // Pumps for 100 ms more, with no condition to stop early, so anything still queued runs before
    // TearDown.
    guiLoop->PumpUntil([] { return false; }, 100ms);
}

TEST_F(MicroarrayFetcherTest, TransferFailuresAndTheFileMethodAreReported)
{
    listener.deleteOnEnd = true;
    // A 404 ends in a failure whose message starts with the fixed prefix, and the fetcher is
    // deleted inside that report.
    Fetch("/missing");
    EXPECT_FALSE(listener.owned);
    ASSERT_EQ(listener.messages.size(), 1u);
    EXPECT_THAT(listener.messages[0], testing::StartsWith("Could not retrieve microarray data: "));

    // A fetcher with no listener still refuses the file method with std::runtime_error.
    MicroarrayFetcher fetcher(server.Url("/answer/donor_example.json"), atlas, 0, 0, 0, nullptr);
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { fetcher.DownloadToFile(); }),
              "Download method not allowed for microarray data.");

    FetchOutcomeListener throwing;
    throwing.throwOnComplete = true;
    throwing.owned =
        std::make_unique<MicroarrayFetcher>(server.Url("/answer/donor_example.json"), atlas, 0, 0, 0, &throwing);
    // A listener that throws from its completion gets a second report, a failure with the
    // unexpected-format sentence, so two endings are awaited.
    ASSERT_TRUE(guiLoop->PumpUntil([&] { return throwing.ended.size() == 2; }, 60s));
    EXPECT_EQ(throwing.ended, (std::vector<std::string>{"complete", "failed"}));
    EXPECT_THAT(throwing.messages, ElementsAre(kUnexpectedFormat));
}

// Samples of a data set fetched before, in donor 1: somatosensory area,
// motor area, motor layers 1-3; the first two without the motor layers.
std::shared_ptr<MicroarrayExpression> EarlierProbe(AtlasSpace* space, int id)
{
    auto probe = std::make_shared<MicroarrayExpression>("earlier", "OLD", "P_OLD", id, 1, 1);
    auto points = std::make_shared<PointSet>();
    // The keys 3001 to 3003 become expressors 1 to 3 in this order, all at position 3, 3, 3.
    int structures[] = {kSomatosensory, kMotorArea, kMotorLayers13};
    for (int i = 0; i < 3; ++i) {
        SamplePoint point;
        point.x = point.y = point.z = 3.0f;
        point.index = i;
        point.id = 3001 + i;
        point.structureId = structures[i];
        points->GetPoints().push_back(point);
    }
    const float values[] = {1, 2, 3};
    probe->SetSampleValues(values, points, space);
    return probe;
}

TEST_F(MicroarrayFetcherTest, FindSampleTakesTheFirstSampleInTheSampledStructureOrAnAncestor)
{
    Fetch("/answer/structures.json");
    AtlasSpace* donor = atlas->GetSpace(0);
    std::shared_ptr<MicroarrayExpression> earlier = EarlierProbe(donor, 1201);
    struct Case
    {
        int fetchedKey;
        int expressorId;
    };
    const Case cases[] = {
        {1101, 1}, // somatosensory area: itself
        {1104, 2}, // motor layers 1-3: the motor area comes first
        {1103, 2}, // motor layers 4-6: its parent
        {1102, 2}, // motor area: itself, not its descendant after it
        {1106, 0}, // a sample of another donor
        {9999, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fetchedKey);
        // id is expected to stay 0 when no sample is found.
        int id = 0;
        EXPECT_EQ(Fetcher().FindSample(c.fetchedKey, donor, earlier.get(), &id), c.expressorId != 0);
        EXPECT_EQ(id, c.expressorId);
    }
    auto onlyLayers = std::make_shared<MicroarrayExpression>("", "X", "", 1, 0, 0);
    auto layerPoints = std::make_shared<PointSet>();
    // A probe holding only the motor layers 1-3 sample, re-indexed to 0 because it gets a single
    // value.
    layerPoints->GetPoints() = {earlier->GetSamplePoints(donor)->GetPoints()[2]};
    layerPoints->GetPoints()[0].index = 0;
    const float value = 1;
    onlyLayers->SetSampleValues(&value, layerPoints, donor);
    int id = 0;
    EXPECT_FALSE(Fetcher().FindSample(1102, donor, onlyLayers.get(), &id)) << "a descendant does not hold it";
}

TEST_F(MicroarrayFetcherTest, FindSampleInStructureTakesTheFirstSampleInItsSubtree)
{
    Fetch("/answer/structures.json");
    AtlasSpace* donor = atlas->GetSpace(0);
    std::shared_ptr<MicroarrayExpression> earlier = EarlierProbe(donor, 1201);
    // Each structure maps to the first earlier sample within its subtree. The isocortex finds the
    // somatosensory sample (1) first, and motor layers 4-6 have none (0).
    const std::pair<int, int> cases[] = {
        {kIsocortex, 1}, {kMotorArea, 2}, {kMotorLayers13, 3}, {kMotorLayers46, 0}, {kSomatosensory, 1},
    };
    for (const auto& [structure, expressorId] : cases) {
        SCOPED_TRACE(structure);
        int id = 0;
        EXPECT_EQ(Fetcher().FindSampleInStructure(structure, donor, earlier.get(), &id), expressorId != 0);
        EXPECT_EQ(id, expressorId);
    }
    int id = 0;
    // Space 2 holds no samples of the earlier probe, so nothing is found there.
    EXPECT_FALSE(Fetcher().FindSampleInStructure(kMotorArea, atlas->GetSpace(2), earlier.get(), &id));
}

TEST_F(MicroarrayFetcherTest, CreateExpressionProbesTheRequestedSampleInTheLastDataSetThatHasIt)
{
    struct Case
    {
        const char* name;
        int donor;
        int well;
        int structure;
        int probedKey; // 0: no probe
    };
    const Case cases[] = {
        {"the well", 1, 1103, 0, 1103},
        {"a well without position falls back to its structure's subtree", 1, 1105, 0, 1102},
        {"a well unknown, then the structure", 1, 4242, kMotorLayers46, 1103},
        {"the structure alone", 1, 0, kMotorArea, 1102},
        {"neither", 1, 0, 0, 0},
        {"a donor the atlas lacks", 9, 1103, 0, 0},
        {"a well of another donor", 2, 1103, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        listener.ended.clear();
        Fetch("/answer/structures.json", c.donor, c.well, c.structure);
        BrainExpressionModel model(atlas);
        // Both probes of the answer are always created; only the probed sample changes between
        // cases.
        Fetcher().CreateExpression(&model);
        ASSERT_EQ(model.GetGeneCount(), 2);
        if (c.probedKey == 0) {
            EXPECT_EQ(model.GetProbeGene(), nullptr);
            continue;
        }
        auto* probed = dynamic_cast<MicroarrayExpression*>(model.GetProbeGene());
        ASSERT_NE(probed, nullptr);
        // Both fetched probes hold the sample, and the later one, 1202, becomes the model's probe.
        EXPECT_EQ(probed->GetId(), 1202) << "the last probe wins";
        EXPECT_EQ(model.GetProbeSpace(), atlas->GetSpace(0));
        ASSERT_NE(model.GetProbeExpressor(), nullptr);
        EXPECT_EQ(probed->GetSampleKey(model.GetProbeExpressor()->id, atlas->GetSpace(0)), c.probedKey);
    }
}

TEST_F(MicroarrayFetcherTest, AProbeTheModelHoldsIsReusedOnlyWhenItIsAMicroarrayDataSet)
{
    AtlasSpace* donor = atlas->GetSpace(0);
    BrainExpressionModel model(atlas);
    std::shared_ptr<MicroarrayExpression> earlier = EarlierProbe(donor, 1201);
    // The model already holds a microarray probe with id 1201 and a plain data set with id 1202.
    ASSERT_TRUE(model.AddGene(earlier, true));
    ASSERT_TRUE(model.AddGene(MakeDataSet(donor, 1202), true));

    Fetch("/answer/structures.json", 1, 1104, 0);
    Fetcher().CreateExpression(&model);
    // The fetched 1201 reuses the held probe. The fetched 1202 finds no probe to reuse and is
    // refused for its duplicate id, so the count stays at 2.
    ASSERT_EQ(model.GetGeneCount(), 2) << "1201 reused; 1202 was no probe, and the model refuses its id again";
    EXPECT_EQ(model.GetGene(0), earlier.get());
    EXPECT_THAT(Levels(earlier.get(), 0), ElementsAre(1.0f, 2.0f, 3.0f)) << "not loaded again";
    EXPECT_EQ(model.GetProbeGene(), earlier.get()) << "the reused probe takes the probe; the refused one cannot";
    // Well 1104 lies in motor layers 1-3, and the earlier probe's motor-area sample, key 3002,
    // comes first, as in the FindSample cases.
    EXPECT_EQ(earlier->GetSampleKey(model.GetProbeExpressor()->id, donor), 3002);
}

}
