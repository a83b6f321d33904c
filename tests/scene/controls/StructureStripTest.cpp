/*
 * Tests the expression structure control, a strip with one column per sample. Each column shows
 * the structure's colour in its upper half and the expression level in its lower half. Samples are
 * grouped by major structure, with group boundaries and labels above the strip and the gene title
 * below it. The fixture adds four structures and reopens the atlas, then builds the scene and
 * fills two microarray data sets with four samples each. The strip is made for probe with the gene
 * colour map and bounds 40,60, 200 by 20, so each sample gets 50 pixels. Dragging probes samples
 * through the model, while SetProbedExpressor marks a sample only for expressors of the strip's
 * own data set.
 */
#include "ControlsFixture.h"

#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/Colormap.h"
#include "atlas/PointSet.h"
#include "data/Expressor.h"
#include "data/MicroarrayExpression.h"
#include "scene/controls/ExpressionStructureControl.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

constexpr int StripX = 40;
constexpr int StripY = 60;
constexpr int StripWidth = 200;
constexpr int StripHeight = 20;

// Four samples whose major structures (level 100) are MJA, MJA, MJB, MJB,
// with levels 1 to 4 and sample keys 11 to 14.
class StructureStripTest : public ControlsTest
{
protected:
    StructureStripTest()
    {
        // Each row carries colours and ids. Leaf 8201 groups under 8101 (MJA) and leaf 8202 under
        // 8102 (MJB), as the boundary and label checks show.
        AddStructures("200,Major A,MJA,7011,250,0,0,8101,100,100,MJA\n"
                      "201,Major B,MJB,7011,0,0,250,8102,101,100,MJB\n"
                      "202,Leaf A,LFA,8101,200,40,40,8201,102,200,LFA\n"
                      "203,Leaf B,LFB,8102,40,40,200,8202,103,200,LFB\n");
        Reopen();
        scene = std::make_unique<FakeSpaceScene>(renderer.get(), Space());
        // Samples 0 and 1 group under MJA and samples 2 and 3 under MJB, so the one boundary falls
        // halfway.
        Fill(probe, {8201, 8101, 8202, 8202});
        // This second data set is used only to build an expressor that belongs to another data
        // set.
        Fill(other, {8201, 8201, 8201, 8201});
        // A window of 1..4 maps level 1 to map entry 0 and level 4 to entry 255, as the colour
        // test checks.
        model->SetExpressionWindow(1, 4, false);
        strip = std::make_unique<ExpressionStructureControl>(&probe, scene.get(), model->GetGeneColorModeInfo());
        strip->SetBounds(StripX, StripY, StripWidth, StripHeight);
    }

    void Fill(MicroarrayExpression& dataSet, const std::vector<int>& structures)
    {
        auto points = std::make_shared<PointSet>();
        for (int i = 0; i < static_cast<int>(structures.size()); ++i) {
            SamplePoint point;
            point.x = point.y = point.z = 2;
            point.index = i;
            // Sample i gets key 11 + i, the key ExpressorOf looks up.
            point.id = 11 + i;
            point.structureId = structures[static_cast<std::size_t>(i)];
            points->GetPoints().push_back(point);
        }
        const float values[] = {1, 2, 3, 4};
        dataSet.SetSampleValues(values, points, Space());
    }

    Expressor* ExpressorOf(MicroarrayExpression& dataSet, int key)
    {
        // Turns the key into the data set's expressor id, then into its expressor in the fixture's
        // space.
        return dataSet.FindExpressor(dataSet.FindExpressorId(key, Space()), Space());
    }

    void Draw()
    {
        UseWindowCoordinates(framebuffer);
        strip->Draw();
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        pixels = framebuffer.ReadPixels();
    }

    // The middle of sample i's column.
    static int SampleX(int i) { return StripX + i * 50 + 25; }

    MicroarrayExpression probe{"gene", "GEN", "P1", 77, 1, 1};
    MicroarrayExpression other{"gene", "OTH", "P2", 78, 2, 2};
    // Made after the atlas is reopened.
    std::unique_ptr<FakeSpaceScene> scene;
    std::unique_ptr<ExpressionStructureControl> strip;
};

TEST_F(StructureStripTest, GroupsOfMajorStructuresWithBoundaryAndCentredLabels)
{
    // The labels map is keyed by major structure id, and its values are x offsets inside the
    // strip.
    EXPECT_EQ(strip->GetGroupBoundaries(), std::vector<int>{100});
    EXPECT_EQ(strip->GetLabelPositions(), (std::map<int, int>{{8101, 40}, {8102, 140}}));

    // At 40 pixels wide each sample gets 10, so the boundary moves to 20 and both labels are
    // dropped as -1.
    strip->SetBounds(StripX, StripY, 40, StripHeight);
    EXPECT_EQ(strip->GetGroupBoundaries(), std::vector<int>{20});
    EXPECT_EQ(strip->GetLabelPositions(), (std::map<int, int>{{8101, -1}, {8102, -1}}))
        << "runs of 20 pixels are narrower than three letters";
}

TEST_F(StructureStripTest, StructureColoursAboveLevelsBelowBoundariesAndTitle)
{
    Draw();
    const int upper = StripY + 15;
    const int lower = StripY + 5;
    EXPECT_TRUE(Near(Pixel(SampleX(0), upper), 200, 40, 40)) << std::hex << Pixel(SampleX(0), upper);
    // Sample 1 lies in the major structure itself, so it shows MJA's own colour 250,0,0 rather
    // than a leaf's.
    EXPECT_TRUE(Near(Pixel(SampleX(1), upper), 250, 0, 0));
    EXPECT_TRUE(Near(Pixel(SampleX(3), upper), 40, 40, 200));
    const Colormap* map = model->GetGeneColorModeInfo();
    unsigned char first[3], last[3];
    map->GetEntry(0, first);
    map->GetEntry(255, last);
    EXPECT_TRUE(Near(Pixel(SampleX(0), lower), first[0], first[1], first[2]));
    EXPECT_TRUE(Near(Pixel(SampleX(3), lower), last[0], last[1], last[2]));
    // The boundary line is drawn 3 rows above the strip at offset 100, in grey 230.
    EXPECT_TRUE(Near(Pixel(StripX + 100, StripY + StripHeight + 3), 230, 230, 230)) << "boundary above the strip";
    EXPECT_TRUE(Near(Pixel(StripX + 41, StripY + StripHeight + 2), 255, 255, 255)) << "the MJA label";
    EXPECT_EQ(display.Text(display.boxes.size() - 1), "GEN") << "the title";
    EXPECT_TRUE(Near(Pixel(StripX + StripWidth / 2, StripY - 15 + 2), 255, 255, 255)) << "title under the strip";

    // With no colour map, the level half turns black.
    strip->SetColormap(nullptr);
    Draw();
    EXPECT_TRUE(Near(Pixel(SampleX(3), lower), 0, 0, 0)) << "no valid map: black";
}

TEST_F(StructureStripTest, PressAndDragProbeEachSamplePassedUntilThePointerLeaves)
{
    const int y = StripY + 5;
    EXPECT_FALSE(strip->MouseDown(MouseButtonLeft, StripX - 5, y, 0, 0)) << "left of the strip";
    EXPECT_EQ(model->GetProbeExpressor(), nullptr);

    // x 90 is the start of sample 1. The press is taken but probes nothing.
    ASSERT_TRUE(strip->MouseDown(MouseButtonLeft, StripX + 50, y, 0, 0));
    EXPECT_EQ(model->GetProbeExpressor(), nullptr) << "a press alone probes nothing";
    // Each move to the start of sample i probes its expressor, and the hover offset follows. That
    // makes three probe events for three moves.
    for (int i : {1, 2, 3}) {
        EXPECT_TRUE(strip->MouseMove(StripX + i * 50, y, 0, 0));
        EXPECT_EQ(model->GetProbeExpressor(), ExpressorOf(probe, 11 + i)) << i;
        EXPECT_EQ(strip->GetHoverX(), i * 50);
    }
    EXPECT_EQ(recorder.Count(kEventProbeChanged), 3);

    const int before = renderer->redraws;
    // Only the first move off the strip redraws and clears the hover to -1. Both moves return
    // false.
    EXPECT_FALSE(strip->MouseMove(StripX - 3, y, 0, 0));
    EXPECT_FALSE(strip->MouseMove(StripX - 9, y, 0, 0));
    EXPECT_EQ(renderer->redraws, before + 1) << "one redraw on leaving";
    EXPECT_EQ(strip->GetHoverX(), -1);
    EXPECT_FALSE(strip->MouseUp(MouseButtonLeft, StripX - 9, y, 0, 0));
    EXPECT_EQ(model->GetProbeExpressor(), ExpressorOf(probe, 14)) << "releasing outside probes nothing more";

    // A move without a press only hovers; a release on the strip probes.
    EXPECT_TRUE(strip->MouseMove(StripX + 2, y, 0, 0));
    EXPECT_EQ(model->GetProbeExpressor(), ExpressorOf(probe, 14));
    EXPECT_TRUE(strip->MouseUp(MouseButtonLeft, StripX + 2, y, 0, 0));
    EXPECT_EQ(model->GetProbeExpressor(), ExpressorOf(probe, 11));
}

TEST_F(StructureStripTest, ProbedSampleGetsTheGreenMarkerAndThePointerTheCyan)
{
    const int before = renderer->redraws;
    // Key 13 is sample 2. Repeating the same expressor causes no second redraw.
    strip->SetProbedExpressor(ExpressorOf(probe, 13));
    EXPECT_EQ(strip->GetProbedSample(), 2);
    strip->SetProbedExpressor(ExpressorOf(probe, 13));
    EXPECT_EQ(renderer->redraws, before + 1) << "the same expressor again changes nothing";

    // The hover at offset 170 draws the cyan marker there, and the probed marker covers offset
    // 100, where sample 2's column begins. Both are 2 rows above the strip.
    strip->MouseMove(StripX + 170, StripY + 5, 0, 0);
    Draw();
    EXPECT_TRUE(Near(Pixel(StripX + 100, StripY - 2), 0, 255, 0)) << std::hex << Pixel(StripX + 100, StripY - 2);
    EXPECT_TRUE(Near(Pixel(StripX + 170, StripY - 2), 0, 255, 255));

    // Same key, other data set: no sample is marked.
    strip->SetProbedExpressor(ExpressorOf(other, 13));
    EXPECT_EQ(strip->GetProbedSample(), -1) << "an expressor of another data set";
    strip->SetProbedExpressor(nullptr);
    EXPECT_EQ(strip->GetProbedSample(), -1);
    Draw();
    EXPECT_TRUE(Near(Pixel(StripX + 100, StripY - 2), 0, 0, 0));
}

TEST_F(StructureStripTest, NoSamplesOrNoWidthNeverDivide)
{
    // A data set with no values and an empty point set gives a strip with no samples.
    MicroarrayExpression empty{"gene", "EMP", "P3", 79, 3, 3};
    empty.SetSampleValues(nullptr, std::make_shared<PointSet>(), Space());
    ExpressionStructureControl bare(&empty, scene.get(), model->GetGeneColorModeInfo());
    bare.SetBounds(StripX, StripY, StripWidth, StripHeight);
    EXPECT_TRUE(bare.GetGroupBoundaries().empty());
    // Presses, moves and releases are still taken, yet nothing is probed, and drawing leaves every
    // pixel opaque black.
    ASSERT_TRUE(bare.MouseDown(MouseButtonLeft, StripX + 10, StripY + 5, 0, 0));
    EXPECT_TRUE(bare.MouseMove(StripX + 20, StripY + 5, 0, 0));
    EXPECT_TRUE(bare.MouseUp(MouseButtonLeft, StripX + 20, StripY + 5, 0, 0));
    EXPECT_EQ(model->GetProbeExpressor(), nullptr);
    UseWindowCoordinates(framebuffer);
    bare.Draw();
    EXPECT_EQ(framebuffer.ReadPixels(), std::vector<std::uint32_t>(Width * Height, 0xFF000000u)) << "nothing drawn";

    // At width 0 the boundary collapses to offset 0, and presses and releases at the strip's x are
    // refused.
    strip->SetBounds(StripX, StripY, 0, StripHeight);
    EXPECT_EQ(strip->GetGroupBoundaries(), std::vector<int>{0});
    EXPECT_FALSE(strip->MouseDown(MouseButtonLeft, StripX, StripY + 5, 0, 0));
    EXPECT_FALSE(strip->MouseUp(MouseButtonLeft, StripX, StripY + 5, 0, 0));
    EXPECT_EQ(model->GetProbeExpressor(), nullptr);
    Draw();
}

}
