#include "data/BarnesHutMinimizer.h"
#include "data/RelationGraph.h"
#include "data/RelationRandom.h"

#include "support/Fixtures.h"
#include "support/ProcessState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <utility>
#include <vector>

using namespace GeneRelation;

namespace {

// Counts the sweeps (one tree each) and keeps the last tree's box.
class CountingMinimizer : public BarnesHutMinimizer
{
public:
    using BarnesHutMinimizer::BarnesHutMinimizer;

    int trees = 0;
    CellBox lastBox{};

protected:
    void BuildTree() override
    {
        BarnesHutMinimizer::BuildTree();
        ++trees;
        if (!GetTree().IsEmpty())
            lastBox = GetTree().GetCells()[0].box;
    }
};

class GraphLayout : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetProcessState();
        SeedRelationRandom(7);
    }
    void TearDown() override { ResetProcessState(); }

    void Edge(int a, int b, float weight)
    {
        graph.AddEdge(a, 0, "", "", b, 0, "", "", weight);
    }

    // 160 genes in four groups of 40, each tied to a few of its own group
    // and now and then to another; one gene is tied to itself and one edge
    // weighs nothing. Each node starts where the engine's first draws, in
    // ascending id, put it, in whatever order the nodes are made.
    void MakeReferenceGraph(bool descendingIds)
    {
        constexpr int kGenes = 160;
        SeedRelationRandom(7);
        std::vector<std::pair<float, float>> starts;
        RelationGraph drawn;
        for (int id = 1; id <= kGenes; ++id) {
            const float* start = drawn.GetOrAddNode(id, 0, "", "")->GetPosition();
            starts.emplace_back(start[0], start[1]);
        }
        for (int made = 0; made < kGenes; ++made) {
            int id = descendingIds ? kGenes - made : made + 1;
            float* position = graph.GetOrAddNode(id, 0, "", "")->GetPosition();
            position[0] = starts[id - 1].first;
            position[1] = starts[id - 1].second;
        }
        for (int id = 1; id <= kGenes; ++id) {
            int group = (id - 1) / 40;
            for (int k = 1; k <= 3; ++k) {
                int other = 40 * group + ((id - 1) * 17 + k * 11) % 40 + 1;
                if (other != id)
                    Edge(id, other, 0.5f + static_cast<float>((id * k) % 5) * 0.125f);
            }
            if (id % 9 == 0)
                Edge(id, (id * 31) % kGenes + 1, 0.75f);
        }
        Edge(5, 5, 1.0f);
        Edge(7, 150, 0.0f);
    }

    std::map<int, std::pair<float, float>> Positions() const
    {
        std::map<int, std::pair<float, float>> positions;
        for (auto it = graph.Begin(); it != graph.End(); ++it)
            positions[it->first] = {it->second->GetPosition()[0], it->second->GetPosition()[1]};
        return positions;
    }

    RelationGraph graph;
};

TEST_F(GraphLayout, GraphsOfNoneOrOneNodeStayAsTheyAre)
{
    CountingMinimizer(&graph).Minimize();
    graph.GetOrAddNode(3, 0, "x", "x");
    auto before = Positions();
    CountingMinimizer minimizer(&graph);
    minimizer.Minimize();
    EXPECT_EQ(minimizer.trees, 0);
    EXPECT_EQ(Positions(), before);
    EXPECT_EQ(graph.FindNode(3)->GetSize(), 1.0f);
}

TEST_F(GraphLayout, RunsAHundredSweepsAndScalesWithTheLastTree)
{
    for (int i = 1; i <= 6; ++i)
        Edge(i, i % 6 + 1, 1.0f + static_cast<float>(i));
    Edge(1, 4, 0.5f);
    CountingMinimizer minimizer(&graph);
    minimizer.Minimize();
    EXPECT_EQ(minimizer.trees, 100);

    // Every size is sqrt(weight) / 2 over the longer side of the last box,
    // and the box's corner nodes land close to the unit square's edges.
    const CellBox& box = minimizer.lastBox;
    float longer = std::max(box.maxX - box.minX, box.maxY - box.minY);
    ASSERT_GT(longer, 0.0f);
    float low[2] = {1e9f, 1e9f};
    float high[2] = {-1e9f, -1e9f};
    for (auto it = graph.Begin(); it != graph.End(); ++it) {
        const GraphNode* node = it->second;
        EXPECT_FLOAT_EQ(node->GetSize(), std::sqrt(node->GetWeight()) * 0.5f / longer);
        for (int axis = 0; axis < 2; ++axis) {
            low[axis] = std::min(low[axis], node->GetPosition()[axis]);
            high[axis] = std::max(high[axis], node->GetPosition()[axis]);
        }
    }
    int longAxis = box.maxX - box.minX > box.maxY - box.minY ? 0 : 1;
    EXPECT_NEAR(low[longAxis], 0.0f, 0.05f);
    EXPECT_NEAR(high[longAxis], 1.0f, 0.05f);
    EXPECT_NEAR(low[1 - longAxis] + high[1 - longAxis], 1.0f, 0.05f);
}

TEST_F(GraphLayout, ANonFiniteTotalEndsTheSweepsAndPositionsStayFinite)
{
    // atof reads "nan" and "inf" from relation files.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        graph.Clear();
        Edge(1, 2, 1.0f);
        Edge(2, 3, bad);
        Edge(3, 4, 1.0f);
        CountingMinimizer minimizer(&graph);
        minimizer.Minimize();
        EXPECT_EQ(minimizer.trees, 1) << bad;
        for (auto it = graph.Begin(); it != graph.End(); ++it) {
            EXPECT_TRUE(std::isfinite(it->second->GetPosition()[0])) << bad;
            EXPECT_TRUE(std::isfinite(it->second->GetPosition()[1])) << bad;
        }
    }
}

TEST_F(GraphLayout, ANodeWithoutDirectionKeepsItsPlace)
{
    Edge(1, 2, 1.0f);
    Edge(2, 3, 1.0f);
    // A node whose only edge has weight 0 feels no force at all.
    Edge(9, 9, 0.0f);
    float start[2] = {graph.FindNode(9)->GetPosition()[0], graph.FindNode(9)->GetPosition()[1]};
    CountingMinimizer minimizer(&graph);
    minimizer.Minimize();
    EXPECT_EQ(minimizer.trees, 100);
    const CellBox& box = minimizer.lastBox;
    float width = box.maxX - box.minX;
    float height = box.maxY - box.minY;
    float scale = 1.0f / std::max(width, height);
    float offsetX = width > height ? -box.minX : (height - width) / 2.0f - box.minX;
    float offsetY = width > height ? (width - height) / 2.0f - box.minY : -box.minY;
    EXPECT_FLOAT_EQ(graph.FindNode(9)->GetPosition()[0], (start[0] + offsetX) * scale);
    EXPECT_FLOAT_EQ(graph.FindNode(9)->GetPosition()[1], (start[1] + offsetY) * scale);
    EXPECT_EQ(graph.FindNode(9)->GetSize(), 0.0f);
}

TEST_F(GraphLayout, TwoDenseClustersJoinedByOneEdgeEndUpApart)
{
    for (int cluster = 0; cluster < 2; ++cluster) {
        for (int i = 0; i < 10; ++i) {
            for (int j = i + 1; j < 10; ++j)
                Edge(cluster * 100 + i + 1, cluster * 100 + j + 1, 1.0f);
        }
    }
    Edge(1, 101, 1.0f);
    graph.Layout();

    auto centre = [&](int cluster) {
        std::pair<float, float> sum{0.0f, 0.0f};
        for (int i = 0; i < 10; ++i) {
            sum.first += graph.FindNode(cluster * 100 + i + 1)->GetPosition()[0] / 10.0f;
            sum.second += graph.FindNode(cluster * 100 + i + 1)->GetPosition()[1] / 10.0f;
        }
        return sum;
    };
    auto a = centre(0);
    auto b = centre(1);
    float between = std::hypot(a.first - b.first, a.second - b.second);
    for (int cluster = 0; cluster < 2; ++cluster) {
        auto c = centre(cluster);
        for (int i = 0; i < 10; ++i) {
            const float* p = graph.FindNode(cluster * 100 + i + 1)->GetPosition();
            EXPECT_LT(std::hypot(p[0] - c.first, p[1] - c.second), between / 3.0f) << cluster << " " << i;
        }
    }
}

bool HasEightLanes()
{
#if defined(__x86_64__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

std::uint32_t Bits(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The reference holds, for each gene, the bits of its position and size as
// the layout gave them before it was made faster: it must not move by a bit.
// Nodes made in descending id lie, on most heaps, at addresses that fall as
// the ids rise; the layout must come out the same.
TEST_F(GraphLayout, PositionsAndSizesKeepTheirBits)
{
    if (!HasEightLanes())
        GTEST_SKIP() << "the reference was laid out with powers taken eight lanes at a time";
    struct Expected
    {
        int id;
        std::uint32_t x;
        std::uint32_t y;
        std::uint32_t size;
    };
    std::vector<Expected> expected;
    std::ifstream reference(FixturePath("graph_layout_reference.txt"));
    ASSERT_TRUE(reference) << "the reference layout is missing";
    for (Expected e{}; reference >> std::dec >> e.id >> std::hex >> e.x >> e.y >> e.size;)
        expected.push_back(e);

    for (bool descendingIds : {false, true}) {
        SCOPED_TRACE(descendingIds ? "nodes made in descending id" : "nodes made in ascending id");
        graph.Clear();
        MakeReferenceGraph(descendingIds);
        graph.Layout();
        for (const Expected& e : expected) {
            const GraphNode* node = graph.FindNode(e.id);
            ASSERT_NE(node, nullptr) << e.id;
            EXPECT_EQ(Bits(node->GetPosition()[0]), e.x) << "x of " << e.id;
            EXPECT_EQ(Bits(node->GetPosition()[1]), e.y) << "y of " << e.id;
            EXPECT_EQ(Bits(node->GetSize()), e.size) << "size of " << e.id;
        }
        EXPECT_EQ(static_cast<int>(expected.size()), graph.GetNodeCount());
    }
}

// Checks, at every tree, that the eight-lane walk gives the energies of
// the pair walks at points spread over the tree's box.
class LaneCheckingMinimizer : public BarnesHutMinimizer
{
public:
    explicit LaneCheckingMinimizer(RelationGraph* graph)
        : BarnesHutMinimizer(graph)
        , nodes(graph->GetNodeCount())
    {
    }

    const int nodes;
    int compared = 0;
    int trees = 0;

protected:
    void BuildTree() override
    {
        BarnesHutMinimizer::BuildTree();
        if (GetTree().IsEmpty())
            return;
        const CellBox& box = GetTree().GetCells()[0].box;
        for (int node = 0; node < nodes; ++node) {
            float xs[8];
            float ys[8];
            for (int i = 0; i < 8; ++i) {
                xs[i] = box.minX + (box.maxX - box.minX) * static_cast<float>((node + i) % 9) / 8.0f;
                ys[i] = box.minY + (box.maxY - box.minY) * static_cast<float>((node * 3 + i) % 7) / 6.0f;
            }
            float lanes[8];
            if (!LaneCandidateEnergies(node, xs, ys, 0xffu, lanes))
                return;
            float pairs[8];
            CandidateEnergies(node, xs, ys, 0xffu, pairs);
            for (int i = 0; i < 8; ++i) {
                // The lanes' powers may differ from the scalar ones in the
                // last bit, and terms of a thousand or more cancel to the
                // energies of a few units here.
                EXPECT_NEAR(lanes[i], pairs[i], 1e-4f * std::max(1.0f, std::fabs(pairs[i])))
                    << "tree " << trees << " node " << node << " candidate " << i;
            }
            ++compared;
        }
        ++trees;
    }
};

TEST_F(GraphLayout, TheEightLaneWalkGivesThePairWalksEnergies)
{
    for (int i = 1; i <= 40; ++i) {
        Edge(i, i % 40 + 1, 1.0f);
        Edge(i, (i * 7) % 40 + 1, 0.5f + static_cast<float>(i % 3) * 0.25f);
    }
    LaneCheckingMinimizer minimizer(&graph);
    minimizer.Minimize();
    if (minimizer.compared == 0)
        GTEST_SKIP() << "the processor has no AVX2";
    EXPECT_EQ(minimizer.trees, 100);
}

}
