#include "../BrainSceneFixture.h"

#include "data/GeneExpression.h"
#include "data/TandrilGraphBuilder.h"
#include "gl/GLTextBox.h"
#include "scene/gallery/ExpressionThumbnail.h"
#include "scene/graph/GeneRelationGraphRenderer.h"
#include "support/OffscreenTextBox.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// A node placed by hand in the unit square.
struct PlacedNode
{
    int id;
    int geneId;
    const char* name;
    float x, y;
    float size;
};

// The symbol of a node of these tests: its name in capitals.
std::string SymbolOf(const char* name)
{
    std::string symbol = name;
    for (char& c : symbol)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return symbol;
}

// Red, green and blue of a read-back pixel.
int Red(std::uint32_t pixel) { return pixel & 0xff; }
int Green(std::uint32_t pixel) { return (pixel >> 8) & 0xff; }
int Blue(std::uint32_t pixel) { return (pixel >> 16) & 0xff; }

// A graph view of 600 x 400 in place of the scene renderer of the fixture's
// window.
class GraphViewTest : public BrainSceneTest
{
protected:
    void SetUp() override
    {
        Open({}, 600, 400);
        graphView = std::make_unique<GeneRelationGraphRenderer>(display.get(), model.get(), tabs.get(), &searches);
        display->SetRenderer(graphView.get());
        display->SetMouseListener(graphView.get());
        display->SetKeyListener(graphView.get());
    }

    void TearDown() override { graphView.reset(); }

    // Links each node to the first, lays the graph out as a finished build
    // does, then puts the nodes where the test wants them.
    void ShowGraph(const std::vector<PlacedNode>& nodes)
    {
        GeneRelation::RelationGraph& graph = graphView->GetGraph();
        for (const PlacedNode& node : nodes)
            graph.GetOrAddNode(node.id, node.geneId, node.name, SymbolOf(node.name).c_str());
        for (std::size_t i = 1; i < nodes.size(); ++i)
            graph.AddEdge(nodes[0].id, nodes[0].geneId, nodes[0].name, SymbolOf(nodes[0].name).c_str(), nodes[i].id,
                          nodes[i].geneId, nodes[i].name, SymbolOf(nodes[i].name).c_str(), 1.0f);
        graphView->OnBuilderFinished(nullptr);
        for (const PlacedNode& placed : nodes) {
            GeneRelation::GraphNode* node = graph.FindNode(placed.id);
            node->GetPosition()[0] = placed.x;
            node->GetPosition()[1] = placed.y;
            node->SetSize(placed.size);
        }
        for (auto it = graph.Begin(); it != graph.End(); ++it)
            it->second->UpdateNearestDistance();
        graphView->RebuildNodes();
    }

    // The pixel at window position (x, y), y downwards.
    std::uint32_t PixelAt(const std::vector<std::uint32_t>& pixels, int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * 600 + static_cast<std::size_t>(x)];
    }

    std::unique_ptr<GeneRelationGraphRenderer> graphView;
};

TEST_F(GraphViewTest, BeforeTheGraphIsReadyOnlyTheCentredStatusIsDrawnAndClicksDoNothing)
{
    graphView->OnBuilderStatus("Searching");
    EXPECT_FALSE(graphView->IsReady());
    EXPECT_FALSE(graphView->MouseDown(MouseButtonLeft, 300, 200, 0, 0));
    EXPECT_FALSE(graphView->MouseDown(MouseButtonMiddle, 300, 200, 0, 0));
    EXPECT_FALSE(graphView->CharacterTyped(' ', 0, 0));
    EXPECT_EQ(graphView->GetMarkerX(), -1.0f);
    EXPECT_TRUE(searches.calls.empty());

    // "Searching": 9 cells of 7 pixels from x = 300 - 31 = 269, its row of
    // 10 pixels from y = 200 upwards; the marker's red square is not drawn.
    const std::vector<std::uint32_t> pixels = PaintAndRead();
    EXPECT_EQ(Red(PixelAt(pixels, 272, 195)), 255);
    EXPECT_EQ(Green(PixelAt(pixels, 265, 195)), 0);
    int lit = 0;
    for (std::uint32_t pixel : pixels)
        lit += (pixel & 0xffffff) != 0;
    EXPECT_LE(lit, 9 * 7 * 10);
    EXPECT_GT(lit, 0);
}

TEST_F(GraphViewTest, ResizeCentresTheSquareAndANewGraphKeepsThatCentring)
{
    EXPECT_EQ(graphView->GetPanX(), 100.0f);
    EXPECT_EQ(graphView->GetPanY(), 0.0f);
    graphView->MouseWheel(0, 0, 0, 120, 0);
    ShowGraph({{1, 11, "Aaa", 0.5f, 0.5f, 0.1f}});
    EXPECT_EQ(graphView->GetZoom(), 1.0f);
    EXPECT_EQ(graphView->GetPanX(), 100.0f);
    EXPECT_EQ(graphView->GetPanY(), 0.0f);
    EXPECT_TRUE(graphView->IsReady());
    EXPECT_EQ(graphView->GetStatusText()->GetTextWidth(), 0);
}

TEST_F(GraphViewTest, ClicksHitTheFirstNodeSquareAndStartTheButtonsSearch)
{
    // S = 400: node 5 at (200, 200) with half side 20, node 6 at (210, 200)
    // overlapping it, node 7 of gene id 0 at (275, 275); window y = 399 - y.
    ShowGraph({{5, 55, "Five", 0.5f, 0.5f, 0.1f}, {6, 66, "Six", 0.525f, 0.5f, 0.1f}, {7, 0, "Seven", 0.75f, 0.75f, 0.1f}});
    // Searches by symbol get the symbol, titles show the name.
    struct Case
    {
        int button;
        int x, y;
        std::string call;
        std::string title;
    };
    const Case cases[] = {
        {MouseButtonLeft, 100 + 205, 399 - 200, "SearchGenes 55", "Five"},
        {MouseButtonLeft, 100 + 225, 399 - 200, "SearchGenes 66", "Six"},
        {MouseButtonRight, 100 + 180, 399 - 220, "FindSimilar 5", "FIVE"},
        {MouseButtonLeft, 100 + 275, 399 - 275, "SearchGene genesym=SEVEN", "Seven"},
        {MouseButtonRight, 100 + 275, 399 - 275, "FindSimilar 7", "SEVEN"},
        {MouseButtonLeft, 100 + 179, 399 - 200, "", ""},
        {MouseButtonLeft, 100 + 250, 399 - 250, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        searches.calls.clear();
        searches.titles.clear();
        EXPECT_FALSE(graphView->MouseDown(c.button, c.x, c.y, 0, 0));
        EXPECT_EQ(searches.calls, c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call});
        EXPECT_EQ(searches.titles, c.title.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.title});
        EXPECT_EQ(graphView->GetMarkerX(), static_cast<float>(c.x - 100));
        EXPECT_EQ(graphView->GetMarkerY(), static_cast<float>(399 - c.y));
    }

    // Zoomed, the same window point lands nearer the origin of the graph.
    graphView->MouseWheel(0, 0, 0, 120, 0);
    searches.calls.clear();
    graphView->MouseDown(MouseButtonLeft, 100 + 240, 399 - 240, 0, 0);
    EXPECT_EQ(searches.calls, std::vector<std::string>{"SearchGenes 55"});
}

TEST_F(GraphViewTest, TheMiddleButtonPansAndTheWheelStaysBetweenOneAndTwo)
{
    ShowGraph({{1, 11, "Aaa", 0.5f, 0.5f, 0.1f}});
    EXPECT_TRUE(graphView->MouseDown(MouseButtonMiddle, 50, 50, 0, 0));
    EXPECT_TRUE(graphView->MouseMove(60, 45, 0, 0));
    EXPECT_TRUE(graphView->MouseMove(70, 45, 0, 0));
    EXPECT_EQ(graphView->GetPanX(), 120.0f);
    EXPECT_EQ(graphView->GetPanY(), 5.0f);
    EXPECT_FALSE(graphView->MouseUp(MouseButtonMiddle, 70, 45, 0, 0));
    EXPECT_FALSE(graphView->MouseMove(80, 45, 0, 0));

    const int redraws = display->GetRedrawRequests();
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(graphView->MouseWheel(0, 0, 0, 120, 0));
    EXPECT_FLOAT_EQ(graphView->GetZoom(), 2.0f);
    graphView->MouseWheel(0, 0, 0, 0, 0);
    EXPECT_EQ(display->GetRedrawRequests(), redraws + 6);
    for (int i = 0; i < 6; ++i)
        graphView->MouseWheel(0, 0, 0, -120, 0);
    EXPECT_FLOAT_EQ(graphView->GetZoom(), 1.0f);
}

TEST_F(GraphViewTest, SpaceStopsTheTurningForGoodAcrossTabSwitches)
{
    graphView->SetActive(true);
    EXPECT_TRUE(display->IsTimerRunning());
    EXPECT_EQ(display->GetTimerInterval(), 50u);
    display->StepTimer();
    EXPECT_EQ(graphView->GetThumbnailAngle(), 359.0f);
    display->StepTimer();
    EXPECT_EQ(graphView->GetThumbnailAngle(), 358.0f);

    ShowGraph({{1, 11, "Aaa", 0.5f, 0.5f, 0.1f}});
    EXPECT_FALSE(graphView->CharacterTyped('x', 0, 0));
    EXPECT_TRUE(graphView->CharacterTyped(' ', 0, 0));
    EXPECT_FALSE(display->IsTimerRunning());
    graphView->SetActive(false);
    graphView->SetActive(true);
    EXPECT_FALSE(display->IsTimerRunning());
    EXPECT_TRUE(graphView->CharacterTyped(' ', 0, 0));
    EXPECT_TRUE(display->IsTimerRunning());
    graphView->SetActive(false);
    EXPECT_FALSE(display->IsTimerRunning());
    graphView->SetActive(true);
    EXPECT_FALSE(display->IsTimerRunning());
}

TEST_F(GraphViewTest, AViewClosedWhileTurningLeavesNoTimerBehind)
{
    graphView->SetActive(true);
    ASSERT_TRUE(display->IsTimerRunning());
    graphView.reset();
    EXPECT_FALSE(display->IsTimerRunning());
    display->StepTimer();
}

TEST_F(GraphViewTest, OnlyNodesOfAtLeastFourFifthsOfTheMeanSizeGetThumbnails)
{
    // Sizes grow with the root of a node's edge weights: the hub and the
    // strongly linked leaf are far above the mean, the other leaves below.
    GeneRelation::RelationGraph& graph = graphView->GetGraph();
    for (int leaf = 2; leaf <= 6; ++leaf)
        graph.AddEdge(1, 11, "Hub", "Hub", leaf, 10 + leaf, "Leaf", "Leaf", leaf == 2 ? 9.0f : 0.01f);
    graphView->OnBuilderFinished(nullptr);

    const float threshold = 0.8f * graph.GetAverageValue();
    int withThumbnail = 0;
    ASSERT_EQ(graphView->GetNodeVisuals().size(), 6u);
    for (const auto& visual : graphView->GetNodeVisuals()) {
        EXPECT_EQ(visual->thumbnail != nullptr, visual->node->GetSize() >= threshold) << visual->node->GetId();
        if (visual->thumbnail) {
            ++withThumbnail;
            EXPECT_EQ(visual->thumbnail->GetDataSet()->GetId(), visual->node->GetId());
        }
        EXPECT_EQ(static_cast<OffscreenTextBox*>(visual->label.get())->GetLines(),
                  std::vector<std::string>{visual->node->GetName()});
    }
    EXPECT_EQ(withThumbnail, 2);
}

TEST_F(GraphViewTest, GenesArrivingAfterTheLayoutAreLaidOutWhenTheGraphIsComplete)
{
    GeneRelation::RelationGraph& graph = graphView->GetGraph();
    graph.AddEdge(1, 11, "Hub", "HUB", 2, 12, "Leaf", "LEAF", 0.5f);
    graphView->OnBuilderFinished(nullptr);
    // The last candidate's genes come in after the finished notice, far out
    // where no layout puts a node.
    for (int late = 3; late <= 5; ++late) {
        graph.AddEdge(2, 12, "Leaf", "LEAF", late, 10 + late, "Late", "LATE", 0.5f);
        graph.FindNode(late)->GetPosition()[0] = 7.0f;
    }
    graphView->OnBuilderGraphCompleted(nullptr);

    ASSERT_EQ(graphView->GetNodeVisuals().size(), 5u);
    for (const auto& visual : graphView->GetNodeVisuals()) {
        SCOPED_TRACE(visual->node->GetId());
        EXPECT_LT(visual->node->GetPosition()[0], 1.5f);
        EXPECT_GT(visual->node->GetSize(), 0.0f);
    }
    EXPECT_TRUE(graphView->IsReady());
    EXPECT_EQ(graphView->GetStatusText()->GetTextWidth(), 0);
}

TEST_F(GraphViewTest, ASmallNodeIsAGreenSphereOfHalfItsSizeWithItsLabelBelow)
{
    // The leaf at (0.5, 0.5), well below the mean size of the layout, is
    // drawn as a sphere of radius 0.1 x 400 x 0.5 = 20 around (300, 200) in
    // the window.
    ShowGraph({{1, 11, "Hub", 0.9f, 0.9f, 0.01f}, {2, 12, "Leaf", 0.5f, 0.5f, 0.1f}});
    GeneRelation::RelationGraph& graph = graphView->GetGraph();
    ASSERT_LT(0.1f, 0.8f * graph.GetAverageValue());
    ASSERT_EQ(graphView->GetNodeVisuals()[1]->thumbnail, nullptr);

    const std::vector<std::uint32_t> pixels = PaintAndRead();
    const int rowOfCentre = 399 - 200;
    const std::uint32_t centre = PixelAt(pixels, 300, rowOfCentre);
    EXPECT_GT(Green(centre), Red(centre));
    EXPECT_GT(Green(centre), Blue(centre));
    EXPECT_GT(Green(PixelAt(pixels, 300 + 17, rowOfCentre)), 0);
    EXPECT_EQ(PixelAt(pixels, 300 + 23, rowOfCentre) & 0xffffff, 0u);
    // "Leaf": 28 pixels centred under the sphere, its row of 10 pixels ending
    // at y = 200 - 20.
    EXPECT_EQ(Red(PixelAt(pixels, 300, 399 - 175)), 255);
    EXPECT_EQ(Red(PixelAt(pixels, 300, 399 - 165)), 0);
}

TEST_F(GraphViewTest, StartingAgainDropsTheNodesOfTheOldGraph)
{
    tabs->AddTab("Detail View", false, nullptr);
    tabs->AddTab("Untitled", true, nullptr);
    tabs->SelectTab(1);
    ShowGraph({{1, 11, "Aaa", 0.5f, 0.5f, 0.1f}, {2, 12, "Bbb", 0.2f, 0.2f, 0.1f}});
    ASSERT_EQ(graphView->GetNodeVisuals().size(), 2u);

    // The demo atlas's search cannot start here: the build fails at once, and
    // the view shows the empty graph, without a message.
    graphView->StartGraphFromDataSet("Similar to Aaa", "Aaa", 1, -1, 0);
    EXPECT_TRUE(graphView->GetNodeVisuals().empty());
    EXPECT_EQ(graphView->GetGraph().GetNodeCount(), 0);
    EXPECT_EQ(graphView->GetBuilder(), nullptr);
    EXPECT_TRUE(graphView->IsReady());
    PaintAndRead();
    EXPECT_FALSE(graphView->MouseDown(MouseButtonLeft, 300, 200, 0, 0));
    EXPECT_TRUE(searches.calls.empty());
}

TEST_F(GraphViewTest, TheTabStripGetsItsReleaseWhileTheGraphGrows)
{
    tabs->AddTab("Detail View", false, nullptr);
    tabs->AddTab("Untitled", true, nullptr);
    tabs->SelectTab(1);
    PaintAndRead();
    int closeX = -1;
    for (int x = 0; x < 600 && closeX < 0; ++x) {
        bool onCloseBox = false;
        if (tabs->HitTest(x, 400 - 11, &onCloseBox) == 1 && onCloseBox)
            closeX = x;
    }
    ASSERT_GE(closeX, 0);

    EXPECT_TRUE(graphView->MouseDown(MouseButtonLeft, closeX + 2, 10, 0, 0));
    EXPECT_EQ(graphView->GetMouseReceiver(), tabs.get());
    EXPECT_TRUE(graphView->MouseUp(MouseButtonLeft, closeX + 2, 10, 0, 0));
    EXPECT_EQ(graphView->GetMouseReceiver(), nullptr);
    EXPECT_EQ(tabs->GetTabCount(), 1);
}

}
