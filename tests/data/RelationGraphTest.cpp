/*
 * Tests RelationGraph directly through AddEdge, then through ImportFile on CSV fixtures produced
 * by a shared script. A repeated pair or id keeps its first weight and names, and a node's own
 * weight is the sum of its edge weights. The nearest-neighbour search skips the node itself, and
 * each Layout recomputes the average size. Import replaces whatever the graph held. After 5000
 * rows the user is asked once whether to go on, and an unopenable path throws and leaves the graph
 * empty. ResetProcessState runs before and after every test, so scripted message boxes and other
 * process-wide state never carry over between tests.
 */
#include "data/RelationGraph.h"

#include "support/SharedFixtures.h"
#include "support/ProcessState.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TemporaryFolder.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace GeneRelation;

namespace {

class RelationGraphTest : public testing::Test
{
protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }

    // Sums every node's neighbour count and halves it, because an edge between two distinct nodes
    // sits in both lists: one edge 1–2 gives 1 + 1 = 2 ends, so 1 edge. A self-edge adds only one
    // end, as the first test shows, so the halved count is exact only when the graph has none.
    int EdgeCount() const
    {
        int ends = 0;
        for (auto it = graph.Begin(); it != graph.End(); ++it)
            ends += it->second->GetNeighbourCount();
        return ends / 2;
    }

    // Scans the neighbour list of `from` for `to` and returns the stored weight. The -1 result
    // marks "not neighbours" and stays distinct from 0.0, which the file test uses as a real
    // weight.
    static float Weight(const GraphNode* from, const GraphNode* to)
    {
        for (auto it = from->NeighboursBegin(); it != from->NeighboursEnd(); ++it) {
            if (it->first == to)
                return it->second;
        }
        return -1.0f;
    }

    RelationGraph graph;
};

TEST_F(RelationGraphTest, TheFirstWeightAndTheFirstNamesStay)
{
    graph.AddEdge(1, 11, "alpha", "A", 2, 12, "beta", "B", 0.5f);
    // The same pair again, in reverse order and with other gene ids, names and weight; the checks
    // below expect all of it to be ignored.
    graph.AddEdge(2, 99, "other", "O", 1, 98, "renamed", "R", 0.9f);
    GraphNode* a = graph.FindNode(1);
    GraphNode* b = graph.FindNode(2);
    EXPECT_EQ(Weight(a, b), 0.5f);
    EXPECT_EQ(Weight(b, a), 0.5f);
    // A node's weight is the sum of its edge weights: 0.5 here, and 0.5 + 0.25 = 0.75 once the
    // self-edge is added.
    EXPECT_EQ(a->GetWeight(), 0.5f);
    EXPECT_EQ(a->GetName(), "alpha");
    EXPECT_EQ(a->GetSymbol(), "A");
    EXPECT_EQ(a->GetGeneId(), 11);
    // GetOrAddNode returns the existing node for a known id and leaves its name alone.
    EXPECT_EQ(graph.GetOrAddNode(2, 0, "x", "x"), b);
    EXPECT_EQ(b->GetName(), "beta");
    EXPECT_EQ(graph.FindNode(3), nullptr);

    // A node related to itself counts the edge once.
    graph.AddEdge(1, 0, "", "", 1, 0, "", "", 0.25f);
    // Two neighbours: b, and a itself through the self-edge.
    EXPECT_EQ(a->GetNeighbourCount(), 2);
    EXPECT_EQ(a->GetWeight(), 0.75f);
}

TEST_F(RelationGraphTest, TheNearestNeighbourIsNeverTheNodeItself)
{
    // The self-edge comes first, so node 1 is in its own list at distance 0 and must be skipped.
    graph.AddEdge(1, 0, "", "", 1, 0, "", "", 1.0f);
    graph.AddEdge(1, 0, "", "", 2, 0, "", "", 1.0f);
    graph.AddEdge(1, 0, "", "", 3, 0, "", "", 1.0f);
    auto place = [&](int id, float x, float y) {
        graph.FindNode(id)->GetPosition()[0] = x;
        graph.FindNode(id)->GetPosition()[1] = y;
    };
    place(1, 0.0f, 0.0f);
    place(2, 3.0f, 4.0f);
    place(3, 0.0f, 2.0f);
    GraphNode* node = graph.FindNode(1);
    // From the origin, node 2 at (3, 4) is at distance 5 and node 3 at (0, 2) is at distance 2, so
    // node 3 wins with 2.
    node->UpdateNearestDistance();
    EXPECT_EQ(node->GetNearestNeighbour(), graph.FindNode(3));
    EXPECT_EQ(node->GetNearestDistance(), 2.0f);

    // A node related only to itself keeps its earlier nearest neighbour.
    graph.AddEdge(7, 0, "", "", 7, 0, "", "", 1.0f);
    GraphNode* alone = graph.FindNode(7);
    // Its only neighbour is itself, so no candidate remains and both values keep their starting
    // state.
    alone->UpdateNearestDistance();
    EXPECT_EQ(alone->GetNearestNeighbour(), nullptr);
    EXPECT_EQ(alone->GetNearestDistance(), FLT_MAX);
}

TEST_F(RelationGraphTest, EachLayoutAveragesItsOwnSizes)
{
    // An empty graph averages to 0 both before and after Layout, so Layout must not divide by a
    // zero node count.
    EXPECT_EQ(graph.GetAverageValue(), 0.0f);
    graph.Layout();
    EXPECT_EQ(graph.GetAverageValue(), 0.0f);
    // Builds a ring 1→2→3→4→5→1 with weights 1 to 5; `i % 5 + 1` maps 5 back to 1.
    for (int i = 1; i <= 5; ++i)
        graph.AddEdge(i, 0, "", "", i % 5 + 1, 0, "", "", static_cast<float>(i));
    // A second round shows the average comes from that round's sizes and does not accumulate
    // across calls.
    for (int round = 0; round < 2; ++round) {
        graph.Layout();
        float sum = 0.0f;
        for (auto it = graph.Begin(); it != graph.End(); ++it) {
            sum += it->second->GetSize();
            EXPECT_NE(it->second->GetNearestNeighbour(), nullptr);
        }
        EXPECT_FLOAT_EQ(graph.GetAverageValue(), sum / 5.0f) << round;
    }
}

class RelationFileTest : public RelationGraphTest
{
protected:

    // The fixture folder comes from relation_files.py, with "{out}" as its output argument, and is
    // shared by all tests that use it.
    static std::filesystem::path Folder() { return SharedFixtureFolder("relation_files.py", {"{out}"}); }
    std::string File(const std::string& name) const { return (Folder() / name).string(); }

};


TEST_F(RelationFileTest, LinesAreReadByTheirNumberOfFields)
{
    // This edge must be gone after the import, which shows ImportFile replaces the graph.
    graph.AddEdge(900, 0, "", "", 901, 0, "", "", 1.0f);
    graph.ImportFile(File("mixed.csv").c_str());
    EXPECT_EQ(graph.FindNode(900), nullptr);

    struct Expected
    {
        int id;
        int geneId;
        const char* name;
        const char* symbol;
    };
    // Ids 20 and 21 carry a gene id, a name and a symbol. The others have gene id 0 and a symbol
    // equal to their name, which matches the line format the test name says decides what a line
    // supplies.
    const std::vector<Expected> expected = {
        {10, 0, "Gad1", "Gad1"},   {11, 0, "Gad2", "Gad2"},         {20, 501, "parvalbumin, brain", "Pvalb"},
        {21, 502, "somatostatin", "Sst"}, {30, 0, "Calb1", "Calb1"}, {31, 0, "Calb2", "Calb2"},
        {40, 0, "Vip", "Vip"},     {41, 0, "Npy", "Npy"},           {50, 0, "Fifty", "Fifty"},
        {51, 0, "FiftyOne", "FiftyOne"},
    };
    ASSERT_EQ(graph.GetNodeCount(), static_cast<int>(expected.size()));
    for (const Expected& e : expected) {
        const GraphNode* node = graph.FindNode(e.id);
        ASSERT_NE(node, nullptr) << e.id;
        EXPECT_EQ(node->GetGeneId(), e.geneId) << e.id;
        EXPECT_EQ(node->GetName(), e.name) << e.id;
        EXPECT_EQ(node->GetSymbol(), e.symbol) << e.id;
    }
    EXPECT_EQ(Weight(graph.FindNode(10), graph.FindNode(11)), 0.75f);
    EXPECT_EQ(Weight(graph.FindNode(20), graph.FindNode(21)), 0.25f);
    EXPECT_EQ(Weight(graph.FindNode(30), graph.FindNode(31)), 1.5f);
    EXPECT_EQ(Weight(graph.FindNode(40), graph.FindNode(41)), 0.0f);
    EXPECT_EQ(Weight(graph.FindNode(50), graph.FindNode(51)), 0.25f);
    // The import lays the graph out.
    EXPECT_GT(graph.GetAverageValue(), 0.0f);
}

TEST_F(RelationFileTest, RepeatedPairsAndIdsKeepTheirFirstValues)
{
    graph.ImportFile(File("first_wins.csv").c_str());
    // The fixture repeats pairs and ids; only two edges survive, holding the first weight and the
    // first name.
    EXPECT_EQ(EdgeCount(), 2);
    EXPECT_EQ(Weight(graph.FindNode(1), graph.FindNode(2)), 0.5f);
    EXPECT_EQ(graph.FindNode(1)->GetName(), "alpha");
}

TEST_F(RelationFileTest, TheUserIsAskedOnceOnTheRowAfterFiveThousand)
{
    struct Case
    {
        const char* file;
        bool answer;
        int questions;
        int edges;
    };
    // Exactly 5000 rows asks nothing. With 5001 the one answer decides whether the extra row is
    // kept. With 6000 the question is still asked once: "yes" keeps all rows and "no" stops at
    // 5000.
    for (Case c : {Case{"rows_5000.csv", false, 0, 5000}, Case{"rows_5001.csv", false, 1, 5000},
                   Case{"rows_5001.csv", true, 1, 5001}, Case{"rows_6000.csv", true, 1, 6000},
                   Case{"rows_6000.csv", false, 1, 5000}}) {
        // Fresh scripted boxes for each case, so `shown` lists only this import's questions, and
        // the queued answer is the reply.
        auto boxes = std::make_shared<ScriptedMessageBoxes>();
        SetMessageBoxes(boxes);
        boxes->QueueAnswer(c.answer);
        graph.ImportFile(File(c.file).c_str());
        const ScriptedMessageBoxes::Shown question{ScriptedMessageBoxes::Shown::Kind::Question,
                                                   "5000 rows have been imported so far. Do you want to continue?"};
        EXPECT_EQ(boxes->shown, std::vector<ScriptedMessageBoxes::Shown>(c.questions, question))
            << c.file << " " << c.answer;
        EXPECT_EQ(EdgeCount(), c.edges) << c.file << " " << c.answer;
    }
}

TEST_F(RelationFileTest, AFileThatCannotBeOpenedLeavesAnEmptyGraph)
{
    graph.AddEdge(1, 0, "", "", 2, 0, "", "", 1.0f);
    std::string missing = File("missing.csv");
    // ThrownText returns the message of the runtime_error the call throws.
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { graph.ImportFile(missing.c_str()); }),
              "Gene relation file could not be opened: " + missing);
    // The earlier edge is gone even though the import failed.
    EXPECT_EQ(graph.GetNodeCount(), 0);
    // A folder path fails the same way and gives the same message.
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { graph.ImportFile(Folder().string().c_str()); }),
              "Gene relation file could not be opened: " + Folder().string());
}

}
