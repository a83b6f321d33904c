/*
 * Tests a builder that grows a coexpression graph by requesting each gene's correlated data sets
 * from a search atlas. Correlate registers a canned answer for a target path, and Build starts the
 * builder and calls Settle before the checks. The listener records status, finished, completed and
 * failure notices in one ordered list. Weight reads an edge weight from the graph. The tests cover
 * request order, the notices, node counts and weights for a full build, empty results, a missing
 * start row, a failing candidate whose handler deletes the builder, and a restart mid-build.
 */
#include "SearchFixture.h"

#include "data/RelationGraph.h"
#include "data/TandrilGraphBuilder.h"
#include "data/TandrilGraphBuilderListener.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using GeneRelation::GraphNode;
using GeneRelation::RelationGraph;
using GeneRelation::TandrilGraphBuilder;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::StartsWith;

// One correlated data set as the server reports it.
struct Correlated
{
    int dataSetId;
    float score;
};

std::string GeneName(int dataSetId)
{
    // Also the text that follows "Searching for " in the builder's status notices.
    return "gene " + std::to_string(dataSetId);
}

// A correlation answer: one gene record per data set, named after it.
std::string CorrelationAnswer(const std::vector<Correlated>& rows)
{
    // Each row yields a gene record: gene id = data set id + 5000, symbol "S" + id, and one image
    // series carrying the data set id and score. For example, 77 gives id 5077 and symbol S77.
    std::string page = "<genes total-entries=\"" + std::to_string(rows.size()) + "\">";
    for (const Correlated& row : rows) {
        std::string id = std::to_string(row.dataSetId);
        page += "<gene><id>" + std::to_string(row.dataSetId + 5000) + "</id><gene-symbol>S" + id +
                "</gene-symbol><name>" + GeneName(row.dataSetId) + "</name><image-series><image-series><id>" + id +
                "</id><score>" + std::to_string(row.score) + "</score></image-series></image-series></gene>";
    }
    return page + "</genes>";
}

std::string Target(int dataSetId)
{
    // The request path, used both to register answers and to compare against RequestedTargets.
    return "/m/correlated?start=0&num=10&id=" + std::to_string(dataSetId) + "&plane=both";
}

// Records what the view would hear, in one sequence.
class RecordingBuilderListener : public GeneRelation::TandrilGraphBuilderListener
{
public:
    void OnBuilderStatus(const char* text) override { heard.push_back(text); }
    void OnBuilderFinished(TandrilGraphBuilder*) override { heard.push_back("finished"); }
    void OnBuilderGraphCompleted(TandrilGraphBuilder*) override { heard.push_back("completed"); }
    void OnBuilderFailed(TandrilGraphBuilder* builder, const char* message) override
    {
        heard.push_back(std::string("failed: ") + message);
        // Lets a test act inside the failure notice, for instance deleting the builder there.
        if (onFailed)
            onFailed(builder);
    }

    int Count(const std::string& what) const
    {
        return static_cast<int>(std::count(heard.begin(), heard.end(), what));
    }

    std::vector<std::string> heard;
    std::function<void(TandrilGraphBuilder*)> onFailed;
};

class CoexpressionBuilderTest : public SearchTest
{
protected:
    // A non-200 status makes that search fail.
    void Correlate(int dataSetId, const std::vector<Correlated>& rows, int status = 200)
    {
        Answer(Target(dataSetId), {CorrelationAnswer(rows), status});
    }

    void Build(int dataSetId)
    {
        builder->Start(OpenSearchAtlas("Search Mouse"), "Start", dataSetId, 997, 5);
        Settle();
    }

    // The edge weight between two nodes; -1 when they are not linked.
    float Weight(int a, int b) const
    {
        // Only the neighbour list of the first node is searched for the second.
        GraphNode* from = graph.FindNode(a);
        GraphNode* to = graph.FindNode(b);
        if (!from || !to)
            return -1.0f;
        for (auto it = from->NeighboursBegin(); it != from->NeighboursEnd(); ++it) {
            if (it->first == to)
                return it->second;
        }
        return -1.0f;
    }

    RelationGraph graph;
    RecordingBuilderListener listener;
    // Held by pointer so a failure handler can reset it while the builder is still reporting.
    std::unique_ptr<TandrilGraphBuilder> builder = std::make_unique<TandrilGraphBuilder>(&graph, &listener);
};

TEST_F(CoexpressionBuilderTest, TheFirstTenCandidatesAreSearchedInTurnAndTheBuildFinishesOnce)
{
    // The start gene first, then twelve correlated genes; only the first ten
    // are searched. Every candidate also finds the start gene (its first
    // weight stays) and gene 500, which links it to every candidate.
    std::vector<Correlated> seed{{77, 1.0f}};
    for (int id = 101; id <= 112; ++id)
        seed.push_back({id, 0.5f + 0.01f * static_cast<float>(id - 100)});
    Correlate(77, seed);
    for (int id = 101; id <= 110; ++id)
        Correlate(id, {{id, 1.0f}, {77, 0.125f}, {500, 0.25f + 0.01f * static_cast<float>(id - 100)}, {id + 500, 0.3f}});

    Build(77);

    std::vector<std::string> targets{Target(77)};
    std::vector<std::string> heard{"Starting search"};
    for (int id = 101; id <= 110; ++id) {
        targets.push_back(Target(id));
        heard.push_back("Searching for " + GeneName(id));
    }
    // The last candidate's genes arrive after the finished notice; the
    // graph is complete when its search ends.
    heard.push_back("finished");
    heard.push_back("completed");
    EXPECT_THAT(RequestedTargets(), ElementsAreArray(targets));
    EXPECT_THAT(listener.heard, ElementsAreArray(heard));

    // Start gene 77, its 12 correlated genes, gene 500, and genes 601 to 610 from the ten searched
    // candidates: 24 nodes.
    EXPECT_EQ(graph.GetNodeCount(), 1 + 12 + 1 + 10);
    // Gene 112 is never searched, but the start gene's search still links it: 0.5 + 0.01 × 12 =
    // 0.62.
    EXPECT_FLOAT_EQ(Weight(77, 112), 0.62f);
    for (int id = 101; id <= 110; ++id) {
        SCOPED_TRACE(id);
        // The start gene's weight is kept, not the 0.125 each candidate reports back.
        EXPECT_FLOAT_EQ(Weight(77, id), 0.5f + 0.01f * static_cast<float>(id - 100));
        EXPECT_FLOAT_EQ(Weight(id, 500), 0.25f + 0.01f * static_cast<float>(id - 100));
        EXPECT_FLOAT_EQ(Weight(id + 500, id), 0.3f);
        EXPECT_EQ(Weight(id, id), -1.0f) << "a gene's own row adds no edge";
    }
    // The start gene is named by its own row of the search.
    GraphNode* start = graph.FindNode(77);
    EXPECT_EQ(start->GetName(), GeneName(77));
    EXPECT_EQ(start->GetSymbol(), "S77");
    EXPECT_EQ(start->GetGeneId(), 5077);
    GraphNode* candidate = graph.FindNode(105);
    EXPECT_EQ(candidate->GetName(), GeneName(105));
    EXPECT_EQ(candidate->GetSymbol(), "S105");
    EXPECT_EQ(candidate->GetGeneId(), 5105);
}

TEST_F(CoexpressionBuilderTest, AStartGeneWithoutCandidatesFinishesAtItsSearchesEnd)
{
    // Neither a result holding only the start gene nor an empty result yields nodes or a completed
    // notice.
    for (const std::vector<Correlated>& seed : {std::vector<Correlated>{{77, 1.0f}}, std::vector<Correlated>{}}) {
        SCOPED_TRACE(seed.size());
        listener.heard.clear();
        Correlate(77, seed);
        Build(77);
        EXPECT_THAT(listener.heard, ElementsAre("Starting search", "finished"));
        EXPECT_EQ(graph.GetNodeCount(), 0);
    }
}

TEST_F(CoexpressionBuilderTest, AStartGeneMissingFromItsOwnResultsIsNamedByItsSymbol)
{
    Correlate(77, {{101, 0.9f}});
    Build(77);
    GraphNode* start = graph.FindNode(77);
    ASSERT_NE(start, nullptr);
    // With no row of its own, the start gene takes the name passed to Start as both name and
    // symbol, and gene id 0.
    EXPECT_EQ(start->GetName(), "Start");
    EXPECT_EQ(start->GetSymbol(), "Start");
    EXPECT_EQ(start->GetGeneId(), 0);
}

TEST_F(CoexpressionBuilderTest, ACandidateWithoutIdIsSkippedAndTheFailureIsHeardUntilTheViewDeletesTheBuilder)
{
    Correlate(77, {{77, 1.0f}, {0, 0.9f}, {102, 0.8f}});
    Correlate(102, {{102, 1.0f}}, 500);
    listener.onFailed = [this](TandrilGraphBuilder* failed) {
        EXPECT_EQ(failed, builder.get());
        builder.reset();
    };

    Build(77);

    ASSERT_EQ(listener.heard.size(), 4u);
    EXPECT_THAT(std::vector<std::string>(listener.heard.begin(), listener.heard.begin() + 3),
                ElementsAre("Starting search", "Searching for " + GeneName(102), "finished"));
    EXPECT_THAT(listener.heard[3], StartsWith("failed: Error: "));
    // No notice follows the failure once the handler has deleted the builder.
    EXPECT_EQ(builder, nullptr);
    // Data set 0 gets a node but no search, so only 77 and 102 are requested.
    EXPECT_EQ(RequestedTargets(), (std::vector<std::string>{Target(77), Target(102)}));
    // The search of the start gene linked both rows; the failure keeps them.
    EXPECT_EQ(graph.GetNodeCount(), 3);
    EXPECT_FLOAT_EQ(Weight(77, 0), 0.9f);
    EXPECT_FLOAT_EQ(Weight(77, 102), 0.8f);
}

TEST_F(CoexpressionBuilderTest, ARestartStopsTheRunningSearchAndKeepsTheEdgesSoFar)
{
    Correlate(77, {{77, 1.0f}, {101, 0.9f}, {102, 0.8f}});
    Correlate(101, {{101, 1.0f}, {700, 0.7f}});
    Correlate(88, {{88, 1.0f}, {201, 0.6f}});
    Correlate(201, {{201, 1.0f}, {202, 0.5f}});
    Atlas* atlas = OpenSearchAtlas("Search Mouse");
    // The first build is left running here, not settled, so the restart interrupts it.
    builder->Start(atlas, "Start", 77, 997, 5);
    // The status comes with the start of the candidate's search, whose
    // answer cannot arrive before the next pump.
    ASSERT_TRUE(PumpUntil([this] { return listener.Count("Searching for " + GeneName(101)) == 1; }));

    // Restarting while 101's search is pending drops that search's answer, so node 700 never
    // appears.
    builder->Start(atlas, "Again", 88, 997, 5);
    Settle();

    EXPECT_THAT(listener.heard, ElementsAre("Starting search", "Searching for " + GeneName(101), "Starting search",
                                            "Searching for " + GeneName(201), "finished", "completed"));
    // Edges from the first build's start search remain after the restart.
    EXPECT_FLOAT_EQ(Weight(77, 101), 0.9f);
    EXPECT_FLOAT_EQ(Weight(77, 102), 0.8f);
    EXPECT_EQ(graph.FindNode(700), nullptr) << "the cancelled search adds nothing";
    EXPECT_FLOAT_EQ(Weight(88, 201), 0.6f);
    EXPECT_FLOAT_EQ(Weight(201, 202), 0.5f);
    // The new start gene is named by its own row, as the service knows it.
    EXPECT_EQ(graph.FindNode(88)->GetSymbol(), "S88");
}

}
