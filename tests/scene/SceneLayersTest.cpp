/*
 * Tests how a BrainSceneView keeps its expression layers, coloured mesh layer and structure strips
 * as data sets are added, removed, hidden and shown again. The data sets are sample points placed
 * by hand on demo atlases. MakeDataSet builds each one, and Entries and CountOf read the view's
 * layer map, where one data set can key more than one layer.
 */
#include "BrainSceneFixture.h"

#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "atlas/PointSet.h"
#include "data/Expressor.h"
#include "data/MicroarrayExpression.h"
#include "scene/BrainSceneView.h"
#include "scene/ColoredMeshExpressionRenderer.h"
#include "scene/ExpressionStructureControl.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// Data sets of sample points made by hand on the demo atlases, each point in
// the structure of the given acronym.
class SceneLayersTest : public BrainSceneTest
{
protected:
    // One hand-placed sample: a position in the space and the acronym of the structure it is filed
    // under.
    struct Sample
    {
        std::array<float, 3> position;
        const char* acronym;
    };

    std::shared_ptr<MicroarrayExpression> MakeDataSet(int id, AtlasSpace* space, const std::vector<Sample>& samples)
    {
        // The id also fills the name and two numeric constructor arguments; id 11 yields the name
        // G11.
        auto dataSet = std::make_shared<MicroarrayExpression>("gene", "G" + std::to_string(id), "P", id, id, 1);
        dataSet->id = id;
        auto points = std::make_shared<PointSet>();
        std::vector<float> values;
        for (const Sample& sample : samples) {
            SamplePoint point;
            point.x = sample.position[0];
            point.y = sample.position[1];
            point.z = sample.position[2];
            // Points are indexed in sample order and their ids start at 100, so the second sample
            // has index 1 and id 101.
            point.index = static_cast<int>(values.size());
            point.id = 100 + point.index;
            // The point is filed under the structure's database id, looked up from the acronym.
            point.structureId = atlas->GetOntology()->FindStructureByAcronym(sample.acronym)->databaseId;
            points->GetPoints().push_back(point);
            // Values rise by one per sample, so the first is 1 and the second 2, and no sample
            // value is zero.
            values.push_back(1.0f + static_cast<float>(values.size()));
        }
        // Values, points and space are handed over together once every sample is collected.
        dataSet->SetSampleValues(values.data(), points, space);
        return dataSet;
    }

    // The layers the view keeps under each data set, in map order.
    std::vector<std::pair<GeneExpression*, ExpressionRenderer*>> Entries(const BrainSceneView& view)
    {
        std::vector<std::pair<GeneExpression*, ExpressionRenderer*>> entries;
        // The view keeps ownership of each layer; the pairs only borrow its pointers.
        for (const auto& [dataSet, layer] : view.GetExpressionLayers())
            entries.emplace_back(dataSet, layer.get());
        return entries;
    }

    std::size_t CountOf(const BrainSceneView& view, GeneExpression* dataSet)
    {
        // With the human atlas, the data set shown on the coloured meshes counts two entries: its
        // point layer and the coloured mesh layer.
        return view.GetExpressionLayers().count(dataSet);
    }
};

// With atlas 351 each data set gets a point layer, and the one coloured mesh layer is keyed by the
// last data set added. That gives three entries: one under first and two under second.
TEST_F(SceneLayersTest, HumanAtlasGivesPointLayersAndOneColouredMeshEntryKeyedByTheLatestDataSet)
{
    Open({"--demo-atlas", "351"});
    AtlasSpace* space = atlas->GetSpace(0);
    BrainSceneView view(renderer.get(), space);
    auto first = MakeDataSet(11, space, {{{5, 5, 5}, "CTX"}});
    auto second = MakeDataSet(12, space, {{{6, 6, 6}, "CTX"}});
    model->AddGene(first, true);
    model->AddGene(second, true);

    ASSERT_TRUE(view.AddDataSet(first.get()));
    ASSERT_TRUE(view.AddDataSet(second.get()));
    ColoredMeshExpressionRenderer* coloured = view.GetColoredMeshLayer();
    ASSERT_NE(coloured, nullptr);
    EXPECT_EQ(view.GetExpressionLayers().size(), 3u);
    EXPECT_EQ(CountOf(view, first.get()), 1u);
    EXPECT_EQ(CountOf(view, second.get()), 2u);
    EXPECT_EQ(coloured->GetDataSet(), second.get());
    int colouredEntries = 0;
    // Exactly one entry may point at the coloured layer, and it must sit under second.
    for (auto [dataSet, layer] : Entries(view)) {
        if (layer == coloured) {
            ++colouredEntries;
            EXPECT_EQ(dataSet, second.get());
        } else {
            EXPECT_EQ(layer->GetDataSet(), dataSet) << "each point layer under its own data set";
        }
    }
    EXPECT_EQ(colouredEntries, 1);
    ASSERT_EQ(view.GetStructureControls().size(), 2u);
    // The strip of the data set added last is the active one.
    EXPECT_EQ(view.GetActiveStructureControl(), view.GetStructureControls().at(second.get()).get());

    // Removing the shown data set leaves the coloured meshes without an
    // entry, and the strip of the remaining one active.
    view.RemoveDataSet(second.get());
    EXPECT_EQ(Entries(view).size(), 1u);
    EXPECT_EQ(CountOf(view, first.get()), 1u);
    EXPECT_EQ(view.GetColoredMeshLayer(), coloured);
    EXPECT_EQ(view.GetStructureControls().count(second.get()), 0u);
    EXPECT_EQ(view.GetActiveStructureControl(), view.GetStructureControls().at(first.get()).get());

    // Made visible again, the first data set takes the coloured meshes back.
    view.UpdateProjectionLayer(first.get());
    EXPECT_EQ(CountOf(view, first.get()), 2u);
    EXPECT_EQ(coloured->GetDataSet(), first.get());
    // A second call with the same data set must still leave exactly two entries.
    view.UpdateProjectionLayer(first.get());
    EXPECT_EQ(CountOf(view, first.get()), 2u) << "the entry is not doubled";
}

// Hiding a data set clears the active strip. Restoring then picks the first visible data set in
// map order, or none when all are hidden.
TEST_F(SceneLayersTest, HiddenDataSetsHaveNoActiveStrip)
{
    Open({"--demo-atlas", "351"});
    AtlasSpace* space = atlas->GetSpace(0);
    BrainSceneView view(renderer.get(), space);
    auto first = MakeDataSet(11, space, {{{5, 5, 5}, "CTX"}});
    auto second = MakeDataSet(12, space, {{{6, 6, 6}, "CTX"}});
    model->AddGene(first, true);
    model->AddGene(second, true);
    view.AddDataSet(first.get());
    view.AddDataSet(second.get());
    ExpressionStructureControl* firstStrip = view.GetStructureControls().at(first.get()).get();

    second->visible = false;
    view.UpdateProjectionLayer(second.get());
    EXPECT_EQ(view.GetActiveStructureControl(), nullptr) << "a hidden data set's strip is not made active";
    view.RestoreProjectionLayers(second.get());
    EXPECT_EQ(view.GetActiveStructureControl(), firstStrip) << "the first visible one in map order";

    first->visible = false;
    view.RestoreProjectionLayers(first.get());
    EXPECT_EQ(view.GetActiveStructureControl(), nullptr);
    EXPECT_EQ(view.GetExpressionLayers().size(), 3u) << "hidden data sets keep their layers";
}

// A data set of a space other than the view's, and a null pointer, are both refused. Every layer,
// strip and active control stays empty.
TEST_F(SceneLayersTest, DataSetOfAnotherSpaceIsRefusedWithoutEffect)
{
    Open({"--demo-atlas", "351"});
    BrainSceneView view(renderer.get(), atlas->GetSpace(0));
    auto elsewhere = MakeDataSet(11, atlas->GetSpace(1), {{{5, 5, 5}, "CTX"}});
    model->AddGene(elsewhere, true);

    EXPECT_FALSE(view.AddDataSet(elsewhere.get()));
    EXPECT_TRUE(view.GetExpressionLayers().empty());
    EXPECT_TRUE(view.GetStructureControls().empty());
    EXPECT_EQ(view.GetColoredMeshLayer(), nullptr);
    EXPECT_EQ(view.GetActiveStructureControl(), nullptr);
    EXPECT_FALSE(view.AddDataSet(nullptr));
}

// Without atlas 351 there is no coloured mesh layer and no strip, and removing the data set asks
// for exactly one repaint.
TEST_F(SceneLayersTest, OtherAtlasesGiveOnePointLayerPerDataSet)
{
    Open({"--spaces", "2"});
    AtlasSpace* space = atlas->GetSpace(0);
    BrainSceneView view(renderer.get(), space);
    auto dataSet = MakeDataSet(11, space, {{{5, 5, 5}, "CTX"}});
    model->AddGene(dataSet, true);

    ASSERT_TRUE(view.AddDataSet(dataSet.get()));
    ASSERT_EQ(Entries(view).size(), 1u);
    EXPECT_EQ(Entries(view)[0].second->GetDataSet(), dataSet.get());
    EXPECT_EQ(view.GetColoredMeshLayer(), nullptr);
    EXPECT_TRUE(view.GetStructureControls().empty());

    // Read before removal so the count can be checked to rise by exactly one.
    const int before = display->GetRedrawRequests();
    view.RemoveDataSet(dataSet.get());
    EXPECT_TRUE(view.GetExpressionLayers().empty());
    EXPECT_EQ(display->GetRedrawRequests(), before + 1);
}

// Two views share the renderer and model. Only the view whose space is the probe's clears the
// probe once it falls below the level threshold.
TEST_F(SceneLayersTest, OnlyTheProbeSpacesViewDropsAProbeThatIsNoLongerShown)
{
    Open({"--spaces", "2"});
    AtlasSpace* probeSpace = atlas->GetSpace(0);
    AtlasSpace* otherSpace = atlas->GetSpace(1);
    BrainSceneView probeView(renderer.get(), probeSpace);
    BrainSceneView otherView(renderer.get(), otherSpace);
    auto dataSet = MakeDataSet(11, probeSpace, {{{5, 5, 5}, "CTX"}});
    model->AddGene(dataSet, true);
    // A full mask, colour mode 0 and zero thresholds let the single point pass every filter at
    // first.
    model->SetExpressionFilter(atlas->GetOntology()->CreateFullStructureMask(), false);
    model->SetGeneColorMode(0, false);
    model->SetExpressionLevelThreshold(0, 0, false);
    model->SetExpressionDensityThreshold(0, 0, false);
    Expressor* point = &dataSet->GetExpressors(probeSpace)->front();
    model->SetProbe(dataSet.get(), probeSpace, point, false);

    otherView.SyncCurrentDataSet();
    probeView.SyncCurrentDataSet();
    EXPECT_EQ(model->GetProbeExpressor(), point) << "still shown";

    // A level threshold of 5 to 10 leaves out the point, whose value is 1.
    model->SetExpressionLevelThreshold(5, 10, false);
    otherView.SyncCurrentDataSet();
    EXPECT_EQ(model->GetProbeExpressor(), point) << "a view of another space never judges the probe";
    probeView.SyncCurrentDataSet();
    EXPECT_EQ(model->GetProbeExpressor(), nullptr) << "below the threshold in its own space";
    EXPECT_EQ(model->GetProbeGene(), nullptr);
}

}
