/*
 * Checks how a vertex-coloured mesh shows microarray samples. Samples whose level passes the
 * model's threshold take data colours, the rest keep the no-data grey, and the mesh hides when no
 * sample is coloured. The fixture loads current.amsh, gives the probe one value per sample point
 * and opens the filter and the window. Coloured compares one vertex of each sample with the grey
 * pre-shaded by that vertex's shade.
 */
#include "../MeshSetFixture.h"

#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/Colormap.h"
#include "atlas/PointSet.h"
#include "data/BrainExpressionModel.h"
#include "data/MicroarrayExpression.h"
#include "gl/GLVertexColoredMesh.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <vector>

namespace {

// current.amsh holds sample 11 on vertices 0 to 2 (shade 1) and sample 12 on
// vertices 3 to 5 (shade 0).
class ColorBySamplesTest : public MeshSetTest
{
protected:
    ColorBySamplesTest() : model(atlas.get()), mesh(atlas->GetOntology())
    {
        mesh.Load(MeshFixture("current.amsh").c_str());
        // Levels 0.5 for sample 11 and 3 for sample 12; a third point's value
        // index lies past the row.
        const float values[] = {0.5f, 3.0f, 1.0f};
        auto points = std::make_shared<PointSet>();
        int structure = Structure("MO1-3")->databaseId;
        points->GetPoints() = {SampleAt(0, 11, structure), SampleAt(1, 12, structure), SampleAt(99, 11, structure)};
        probe.SetSampleValues(values, points, Space());
        // The full mask lets both samples through the filter and the 0 to 4 window holds both
        // levels, so in the first test only the level threshold decides.
        model.SetExpressionFilter(atlas->GetOntology()->CreateFullStructureMask(), false);
        model.SetExpressionWindow(0, 4, false);
    }

    // Whether each of the two samples shows data rather than the grey.
    std::vector<bool> Coloured()
    {
        unsigned char grey[3];
        mesh.GetNoDataColor(&model, grey);
        std::vector<bool> coloured;
        // Vertex 0 stands for sample 11 and vertex 3 for sample 12; only red and green are
        // compared with the shaded grey.
        for (std::size_t vertex : {0u, 3u}) {
            const ColoredMeshVertex& v = mesh.GetVertices()[vertex];
            coloured.push_back(v.color[0] != PreShade(grey[0], v.shade) || v.color[1] != PreShade(grey[1], v.shade));
        }
        return coloured;
    }

    BrainExpressionModel model;
    MicroarrayExpression probe{"gene", "GEN", "P1", 77, 1, 1};
    GLVertexColoredMesh mesh;
};

TEST_F(ColorBySamplesTest, LevelThresholdChoosesTheColouredSamples)
{
    struct Case { float lower, upper; bool first, second; };
    // Traced: bounds 0.5 and 0.5 let both levels pass; a lower 2 above an upper -1 leaves the top
    // open, so only 3 passes; 0 to 1 keeps only 0.5; 0 to 0.4 keeps neither, the one case where
    // the mesh hides.
    for (Case c : {Case{0.5f, 0.5f, true, true}, Case{2, -1, false, true}, Case{0, 1, true, false},
                   Case{0, 0.4f, false, false}}) {
        model.SetExpressionLevelThreshold(c.lower, c.upper, false);
        mesh.ColorBySamples(&probe, Space(), &model);
        EXPECT_EQ(Coloured(), (std::vector<bool>{c.first, c.second})) << c.lower << " " << c.upper;
        EXPECT_EQ(mesh.IsHidden(), !c.first && !c.second);
    }
}

TEST_F(ColorBySamplesTest, NoSampleInTheFilterHidesTheMesh)
{
    // An empty mask leaves no sample in the filter, so the mesh hides, both picks miss with
    // FLT_MAX and the expressor comes back as 0; structure colouring shows the mesh again.
    model.SetExpressionFilter(atlas->GetOntology()->CreateStructureMask(), false);
    mesh.ColorBySamples(&probe, Space(), &model);
    EXPECT_TRUE(mesh.IsHidden());
    const float range[2] = {-10, 10};
    const BrainStructure* hit = nullptr;
    EXPECT_EQ(mesh.Pick({0.2f, 0.2f, 5}, {0, 0, -1}, range, range, range, &hit), FLT_MAX);
    int expressor = -1;
    EXPECT_EQ(mesh.PickSample({0.2f, 0.2f, 5}, {0, 0, -1}, range, range, range, &model, &expressor), FLT_MAX);
    EXPECT_EQ(expressor, 0);

    mesh.ColorByStructure();
    EXPECT_FALSE(mesh.IsHidden());
}

TEST_F(ColorBySamplesTest, PickedSampleNamesItsExpressorUnlessItShowsNoData)
{
    model.SetExpressionLevelThreshold(2, -1, false);
    mesh.ColorBySamples(&probe, Space(), &model);
    const float range[2] = {-10, 10};
    int expressor = -1;
    // With only sample 12 coloured, the ray from z = 5 meets its triangle at z = 1, distance 4,
    // and names its expressor.
    EXPECT_FLOAT_EQ(mesh.PickSample({0.2f, 0.2f, 5}, {0, 0, -1}, range, range, range, &model, &expressor), 4.0f);
    EXPECT_EQ(expressor, probe.FindExpressorId(12, Space()));
    EXPECT_NE(expressor, 0);
    const float belowTop[2] = {-1, 0.5f};
    // Narrowing the first range to -1 .. 0.5 moves the hit to distance 5, the z = 0 triangle of
    // sample 11, which shows the grey and so yields expressor 0.
    EXPECT_FLOAT_EQ(mesh.PickSample({0.2f, 0.2f, 5}, {0, 0, -1}, belowTop, range, range, &model, &expressor), 5.0f);
    EXPECT_EQ(expressor, 0);
}

TEST_F(ColorBySamplesTest, NoDataGreyFollowsTheMapsMeanBrightness)
{
    unsigned char grey[3];
    // Without a model the grey has red 100; with a model, the blue channel is 170 over a map of
    // all 0 and 60 over a map of all 255, so it falls as the map's mean brightness rises.
    mesh.GetNoDataColor(nullptr, grey);
    EXPECT_EQ(grey[0], 100);
    Colormap* map = model.GetGeneColorModeInfo();
    ASSERT_NE(map, nullptr);
    for (unsigned char level : {0, 255}) {
        map->GetEntries().assign(map->GetEntries().size(), level);
        map->ComputeMeanBrightness();
        mesh.GetNoDataColor(&model, grey);
        EXPECT_EQ(grey[2], level == 0 ? 170 : 60);
    }
}

}
