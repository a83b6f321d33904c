#include "ExpressionLayerFixture.h"

#include "atlas/BrainStructure.h"
#include "atlas/PointSet.h"
#include "data/ExpressorGroup.h"
#include "data/MicroarrayExpression.h"
#include "gl/GLVertexColoredMesh.h"
#include "scene/layers/ColoredMeshExpressionRenderer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

namespace {

// current.amsh as a surface: sample 11 on the triangle at z = 0, sample 12
// on the one at z = 1, both over 0 .. 1 in x and y. The probe's levels are
// 0.5 for sample 11 and 3 for sample 12.
class ColoredMeshLayer : public ExpressionLayerTest
{
protected:
    ColoredMeshLayer()
    {
        const float values[] = {0.5f, 3.0f};
        auto points = std::make_shared<PointSet>();
        int structure = Structure("MO1-3")->databaseId;
        points->GetPoints() = {SampleAt(0, 11, structure), SampleAt(1, 12, structure)};
        probe.SetSampleValues(values, points, Space());
        model->SetGeneColorMode(3, false);
        model->SetExpressionWindow(0, 4, false);
    }

    std::size_t MeshCount()
    {
        ColoredMeshExpressionRenderer layer(scene.get(), &probe);
        return layer.GetMeshes().size();
    }

    MicroarrayExpression probe{"gene", "GEN", "P1", 77, 1, 1};
};

TEST_F(ColoredMeshLayer, FullSurfacesWinOverPartialOnesEvenWhenOnlyOneExists)
{
    EXPECT_EQ(MeshCount(), 0u);
    PutMesh("current.amsh", "lh.inflated.partial.amsh");
    PutMesh("current.amsh", "rh.inflated.partial.amsh");
    EXPECT_EQ(MeshCount(), 2u);
    PutMesh("current.amsh", "rh.inflated.amsh");
    EXPECT_EQ(MeshCount(), 1u);

    // A full surface that cannot be read sends the layer to the partial pair.
    PutMesh("bad_index.amsh", "lh.inflated.amsh");
    ColoredMeshExpressionRenderer layer(scene.get(), &probe);
    EXPECT_EQ(layer.GetMeshes().size(), 2u);
    EXPECT_FALSE(layer.LoadMeshes({"rh.inflated", "lh.inflated"}));
    EXPECT_EQ(layer.GetMeshes().size(), 1u);
}

TEST_F(ColoredMeshLayer, OnlyMicroarrayDataColoursAndHighlightsTheSurface)
{
    PutMesh("current.amsh", "rh.inflated.amsh");
    ColoredMeshExpressionRenderer layer(scene.get(), &dataSet);
    layer.Recolor(false);
    EXPECT_TRUE(layer.IsDirty());
    Expressor* sample = probe.FindExpressor(probe.FindExpressorId(12, Space()), Space());
    ASSERT_NE(sample, nullptr);
    layer.DrawHighlight(sample);
    EXPECT_EQ(layer.GetHighlightedSample(), 0);

    layer.SetDataSet(&probe);
    EXPECT_TRUE(layer.IsDirty());
    layer.Recolor(false);
    EXPECT_FALSE(layer.IsDirty());
    layer.DrawHighlight(sample);
    EXPECT_EQ(layer.GetHighlightedSample(), 12);
    EXPECT_EQ(renderer.redraws, 1);
    // The same sample again changes nothing on the surface.
    layer.DrawHighlight(sample);
    EXPECT_EQ(renderer.redraws, 1);
    layer.DrawHighlight(nullptr);
    EXPECT_EQ(layer.GetHighlightedSample(), 0);
}

TEST_F(ColoredMeshLayer, NearerOfGlyphAndSurfaceSampleWinsThePick)
{
    PutMesh("current.amsh", "rh.inflated.amsh");
    ColoredMeshExpressionRenderer layer(scene.get(), &probe);
    layer.Recolor(false);

    // A small glyph of the data set on the ray, behind the surface hit at 4
    // (sample 12, z = 1) once its radius of 0.15 is taken off.
    Expressor glyph;
    glyph.id = 99;
    glyph.x = glyph.y = 0.2f;
    glyph.z = 0.5f;
    glyph.intensity = 1;
    glyph.density = 1000;
    glyph.structure = Structure("MO1-3");
    ExpressorGroup group;
    group.structure = glyph.structure;
    group.expressors.push_back(&glyph);
    probe.GetExpressorGroups(Space())->push_back(group);

    int id = -1;
    EXPECT_FLOAT_EQ(layer.Pick({0.2f, 0.2f, 5}, {0, 0, -1}, &id), 4.0f);
    EXPECT_EQ(id, probe.FindExpressorId(12, Space()));

    glyph.z = 2;
    EXPECT_FLOAT_EQ(layer.Pick({0.2f, 0.2f, 5}, {0, 0, -1}, &id), 3 - 0.15f);
    EXPECT_EQ(id, 99);

    const BrainStructure* hit = nullptr;
    const float range[2] = {-10, 10};
    EXPECT_FLOAT_EQ(layer.PickStructure({0.2f, 0.2f, 5}, {0, 0, -1}, range, range, range, &hit), 4.0f);
    EXPECT_EQ(layer.PickStructure({5, 5, 5}, {0, 0, -1}, range, range, range, &hit), FLT_MAX);
    EXPECT_EQ(hit, nullptr);

    probe.visible = false;
    EXPECT_EQ(layer.Pick({0.2f, 0.2f, 5}, {0, 0, -1}, &id), -1.0f);
}

}
