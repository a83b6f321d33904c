/*
 * Checks how a BrainSceneView keeps the layers of each data set: point layers, one coloured-mesh
 * layer filed under the latest visible data set, structure strips with one active strip, and
 * volume and section layers. It also checks how adding, removing, hiding and restoring data sets
 * change them. Data sets are built by hand from sample points and added to the model before a view
 * is told of them. The volume tests install RecordingVolumeLayerFactory and compare its log with
 * the calls the view should make. The section test swaps in a renderer whose panel records region
 * requests and counts hides.
 */
#include "../BrainSceneFixture.h"
#include "RecordingVolumeLayers.h"

#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "atlas/PointSet.h"
#include "core/UserPreferences.h"
#include "data/Expressor.h"
#include "data/MicroarrayExpression.h"
#include "gl/GLNames.h"
#include "platform/SettingsStore.h"
#include "scene/controls/ExpressionStructureControl.h"
#include "scene/layers/ColoredMeshExpressionRenderer.h"
#include "scene/space/BrainSceneView.h"
#include "scene/tiles/TiledImage.h"
#include "scene/volumes/VolumeLayers.h"
#include "support/OffscreenGLContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <memory>
#include <vector>

namespace {

// Data sets of sample points made by hand on the demo atlases, each point in
// the structure of the given acronym.
class SceneLayersTest : public BrainSceneTest
{
protected:
    struct Sample
    {
        std::array<float, 3> position;
        const char* acronym;
    };

    std::shared_ptr<MicroarrayExpression> MakeDataSet(int id, AtlasSpace* space, const std::vector<Sample>& samples)
    {
        auto dataSet = std::make_shared<MicroarrayExpression>("gene", "G" + std::to_string(id), "P", id, id, 1);
        dataSet->id = id;
        auto points = std::make_shared<PointSet>();
        std::vector<float> values;
        for (const Sample& sample : samples) {
            SamplePoint point;
            point.x = sample.position[0];
            point.y = sample.position[1];
            point.z = sample.position[2];
            // Sample i gets index i, id 100 + i and value i + 1. The first sample's value is
            // therefore 1, which the probe threshold test relies on.
            point.index = static_cast<int>(values.size());
            point.id = 100 + point.index;
            // The lookup result is dereferenced unchecked, so every acronym must exist in the
            // opened atlas.
            point.structureId = atlas->GetOntology()->FindStructureByAcronym(sample.acronym)->databaseId;
            points->GetPoints().push_back(point);
            values.push_back(1.0f + static_cast<float>(values.size()));
        }
        dataSet->SetSampleValues(values.data(), points, space);
        return dataSet;
    }

    // The layers the view keeps under each data set, in map order.
    std::vector<std::pair<GeneExpression*, ExpressionRenderer*>> Entries(const BrainSceneView& view)
    {
        // Several layers can share one key, so each pair is copied out in the map's order.
        std::vector<std::pair<GeneExpression*, ExpressionRenderer*>> entries;
        for (const auto& [dataSet, layer] : view.GetExpressionLayers())
            entries.emplace_back(dataSet, layer.get());
        return entries;
    }

    std::size_t CountOf(const BrainSceneView& view, GeneExpression* dataSet)
    {
        // Gives 2 when a data set has both its point layer and the coloured-mesh entry.
        return view.GetExpressionLayers().count(dataSet);
    }
};

// The human atlas's first space in a view of the test's own, with two data
// sets of that space in the model and in the view, in that order.
class HumanAtlasLayersTest : public SceneLayersTest
{
protected:
    void SetUp() override
    {
        Open({"--demo-atlas", "351"});
        AtlasSpace* space = atlas->GetSpace(0);
        first = MakeDataSet(11, space, {{{5, 5, 5}, "CTX"}});
        second = MakeDataSet(12, space, {{{6, 6, 6}, "CTX"}});
        // The view is built by the fixture itself, apart from the renderer's own views, so only
        // these two data sets reach it.
        scene = std::make_unique<BrainSceneView>(renderer.get(), space);
        model->AddGene(first, true);
        model->AddGene(second, true);
        // A fatal failure in SetUp skips the test body, so the tests can rely on both sets being
        // added.
        ASSERT_TRUE(scene->AddDataSet(first.get()));
        ASSERT_TRUE(scene->AddDataSet(second.get()));
    }
    // The view is reset here, while the renderer it was built with still exists.
    void TearDown() override { scene.reset(); }

    std::shared_ptr<MicroarrayExpression> first;
    std::shared_ptr<MicroarrayExpression> second;
    std::unique_ptr<BrainSceneView> scene;
};

TEST_F(HumanAtlasLayersTest, PointLayersAndOneColouredMeshEntryKeyedByTheLatestDataSet)
{
    BrainSceneView& view = *scene;
    ColoredMeshExpressionRenderer* coloured = view.GetColoredMeshLayer();
    ASSERT_NE(coloured, nullptr);
    // Three entries: one point layer for each set, plus the coloured meshes filed under the
    // second, most recently added set.
    EXPECT_EQ(view.GetExpressionLayers().size(), 3u);
    EXPECT_EQ(CountOf(view, first.get()), 1u);
    EXPECT_EQ(CountOf(view, second.get()), 2u);
    EXPECT_EQ(coloured->GetDataSet(), second.get());
    int colouredEntries = 0;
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
    // A second update for the same set must not add another coloured-mesh entry.
    view.UpdateProjectionLayer(first.get());
    EXPECT_EQ(CountOf(view, first.get()), 2u) << "the entry is not doubled";
}

TEST_F(HumanAtlasLayersTest, HiddenDataSetsHaveNoActiveStrip)
{
    BrainSceneView& view = *scene;
    ExpressionStructureControl* firstStrip = view.GetStructureControls().at(first.get()).get();

    second->visible = false;
    // Updating a hidden set clears the active strip instead of making its strip active.
    view.UpdateProjectionLayer(second.get());
    EXPECT_EQ(view.GetActiveStructureControl(), nullptr) << "a hidden data set's strip is not made active";
    // Restoring after the change picks the first visible set in map order, which is the first one
    // here.
    view.RestoreProjectionLayers(second.get());
    EXPECT_EQ(view.GetActiveStructureControl(), firstStrip) << "the first visible one in map order";

    first->visible = false;
    view.RestoreProjectionLayers(first.get());
    EXPECT_EQ(view.GetActiveStructureControl(), nullptr);
    // Hiding changes only the active strip. All three layer entries stay.
    EXPECT_EQ(view.GetExpressionLayers().size(), 3u) << "hidden data sets keep their layers";
}

TEST_F(SceneLayersTest, ADataSetAddedToTheModelGetsItsLayersInTheViewOfItsSpaceOnly)
{
    Open({"--demo-atlas", "351"});
    auto dataSet = MakeDataSet(11, atlas->GetSpace(1), {{{5, 5, 5}, "CTX"}});
    model->AddGene(dataSet, true);

    const auto& views = renderer->GetViews();
    // Views 0 and 2 show other spaces, so they get nothing.
    EXPECT_TRUE(views[0]->GetExpressionLayers().empty());
    EXPECT_EQ(views[1]->GetExpressionLayers().count(dataSet.get()), 2u) << "its point layer and the coloured meshes";
    EXPECT_EQ(views[1]->GetStructureControls().count(dataSet.get()), 1u);
    EXPECT_TRUE(views[2]->GetExpressionLayers().empty());

    // Index 0 is the only gene in the model. Removing it empties both its layers and its strip.
    model->RemoveGene(0);
    EXPECT_TRUE(views[1]->GetExpressionLayers().empty());
    EXPECT_TRUE(views[1]->GetStructureControls().empty());
}

TEST_F(SceneLayersTest, ADataSetArrivingWhileNoContextIsCurrentGetsItsStripInTheWindowsContext)
{
    Open({"--demo-atlas", "351"});
    auto dataSet = MakeDataSet(11, atlas->GetSpace(1), {{{5, 5, 5}, "CTX"}, {{6, 6, 6}, "CTX"}});
    // As after another atlas window closed.
    OffscreenGLContext::Instance()->Release();
    model->AddGene(dataSet, true);
    // Adding the set must make the window's context current, so that the strip textures are
    // created where the window draws.
    EXPECT_TRUE(IsGLContextCurrent());
    const auto& strip = renderer->GetViews()[1]->GetStructureControls().at(dataSet.get());
    for (const GLTexture* texture : {&strip->GetValueStrip(), &strip->GetStructureStrip()})
        EXPECT_TRUE(texture->id && glIsTexture(texture->id.Get()));
}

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
    // A null data set is refused too.
    EXPECT_FALSE(view.AddDataSet(nullptr));
}

TEST_F(SceneLayersTest, OtherAtlasesGiveOnePointLayerPerDataSet)
{
    Open({"--spaces", "2"});
    AtlasSpace* space = atlas->GetSpace(0);
    BrainSceneView view(renderer.get(), space);
    auto dataSet = MakeDataSet(11, space, {{{5, 5, 5}, "CTX"}});
    model->AddGene(dataSet, true);

    ASSERT_TRUE(view.AddDataSet(dataSet.get()));
    // With these open arguments, the set gets a point layer only: no coloured meshes and no strip.
    ASSERT_EQ(Entries(view).size(), 1u);
    EXPECT_EQ(Entries(view)[0].second->GetDataSet(), dataSet.get());
    EXPECT_EQ(view.GetColoredMeshLayer(), nullptr);
    EXPECT_TRUE(view.GetStructureControls().empty());

    const int before = display->GetRedrawRequests();
    view.RemoveDataSet(dataSet.get());
    EXPECT_TRUE(view.GetExpressionLayers().empty());
    // Removal asks for exactly one redraw.
    EXPECT_EQ(display->GetRedrawRequests(), before + 1);
}

TEST_F(SceneLayersTest, OnlyTheProbeSpacesViewDropsAProbeThatIsNoLongerShown)
{
    Open({"--spaces", "2"});
    AtlasSpace* probeSpace = atlas->GetSpace(0);
    AtlasSpace* otherSpace = atlas->GetSpace(1);
    BrainSceneView probeView(renderer.get(), probeSpace);
    BrainSceneView otherView(renderer.get(), otherSpace);
    auto dataSet = MakeDataSet(11, probeSpace, {{{5, 5, 5}, "CTX"}});
    model->AddGene(dataSet, true);
    // A full structure filter, colour mode 0 and zero thresholds keep the probe's point shown to
    // begin with.
    model->SetExpressionFilter(atlas->GetOntology()->CreateFullStructureMask(), false);
    model->SetGeneColorMode(0, false);
    model->SetExpressionLevelThreshold(0, 0, false);
    model->SetExpressionDensityThreshold(0, 0, false);
    Expressor* point = &dataSet->GetExpressors(probeSpace)->front();
    model->SetProbe(dataSet.get(), probeSpace, point, false);

    // Both views agree that the probe is still shown, so neither clears it.
    otherView.SyncCurrentDataSet();
    probeView.SyncCurrentDataSet();
    EXPECT_EQ(model->GetProbeExpressor(), point) << "still shown";

    // The point's value is 1, from MakeDataSet, which lies below a level threshold of 5. Only the
    // view of the probe's own space may drop the probe.
    model->SetExpressionLevelThreshold(5, 10, false);
    otherView.SyncCurrentDataSet();
    EXPECT_EQ(model->GetProbeExpressor(), point) << "a view of another space never judges the probe";
    probeView.SyncCurrentDataSet();
    EXPECT_EQ(model->GetProbeExpressor(), nullptr) << "below the threshold in its own space";
    EXPECT_EQ(model->GetProbeGene(), nullptr);
}

// Atlas 378 with its layer records and volume rendering on: the views made
// here get the recording seed layer, projection map and data-set volume.
class SceneVolumeLayersTest : public SceneLayersTest
{
protected:
    void SetUp() override
    {
        Open({"--id", "378", "--service-base", "http://127.0.0.1:9"});
        // The setting is written first, then the preferences are dropped so they are rebuilt from
        // the store with volume rendering on.
        SettingsStore::Instance().WriteProfileInt("Settings", "VolumeRenderingActive", 1);
        UserPreferences::DestroyInstance();
        // The factory is installed before the view is built, so the view's layers come from it.
        SetVolumeLayerFactory(&volumes);
        space = atlas->GetSpace(0);
        view = std::make_unique<BrainSceneView>(renderer.get(), space);
        // Clears the creation lines, so each test sees only the calls it causes.
        volumes.log.clear();
    }
    void TearDown() override
    {
        view.reset();
        // The factory is uninstalled after the view is gone, because the factory is a member that
        // dies with the fixture.
        SetVolumeLayerFactory(nullptr);
    }

    // A data set with a volume whose first dimension is `size`, or none.
    std::shared_ptr<GeneExpression> AddVolumeDataSet(int id, int size)
    {
        auto dataSet = std::make_shared<GeneExpression>();
        dataSet->id = id;
        dataSet->AddSpace(space);
        // A size of 0 leaves the volume buffer empty, so the set counts as having no volume.
        if (size > 0) {
            dataSet->gridDimensions = {size, 1, 1};
            dataSet->volumeBuffer.assign(static_cast<std::size_t>(size), 0.5f);
        }
        model->AddGene(dataSet, false);
        return dataSet;
    }

    // Only these records in the model's atlas-structure selection.
    void ShowRecords(std::vector<int> databaseIds)
    {
        StructureMask mask = atlas->GetOntology()->CreateStructureMask();
        for (int id : databaseIds)
            mask.Merge(atlas->GetOntology()->FindStructureById(id)->selfMask, true);
        model->SetAtlasStructures(mask, false);
    }

    RecordingVolumeLayerFactory volumes;
    AtlasSpace* space = nullptr;
    std::unique_ptr<BrainSceneView> view;
};

TEST_F(SceneVolumeLayersTest, TheDataSetVolumeHoldsTheVisibleDataSetsVolumes)
{
    auto first = AddVolumeDataSet(11, 2);
    auto without = AddVolumeDataSet(12, 0);
    auto second = AddVolumeDataSet(13, 3);
    for (auto* dataSet : {first.get(), without.get(), second.get()})
        view->AddDataSet(dataSet);
    // The set without a volume adds nothing, so only sizes 2 and 3 are added, in order.
    EXPECT_EQ(volumes.log, (std::vector<std::string>{"data-set volume set volume 2 add",
                                                     "data-set volume set volume 3 add"}));

    volumes.log.clear();
    first->visible = false;
    view->RestoreProjectionLayers(first.get());
    EXPECT_EQ(volumes.log, (std::vector<std::string>{"data-set volume detach", "data-set volume set volume 3 replace"}))
        << "rebuilt from the remaining visible volumes";

    volumes.log.clear();
    second->visible = false;
    view->RestoreProjectionLayers(second.get());
    EXPECT_EQ(volumes.log, std::vector<std::string>{"data-set volume detach"}) << "hiding the last empties it";

    volumes.log.clear();
    second->visible = true;
    // The removed set is still flagged visible, yet the volume is rebuilt without it and left
    // empty.
    view->RemoveDataSet(second.get());
    EXPECT_EQ(volumes.log, std::vector<std::string>{"data-set volume detach"}) << "a removed data set is left out";
}

TEST_F(SceneVolumeLayersTest, ThresholdWindowsAreTruncatedAndTheReferenceWindowWaitsForItsVolume)
{
    const int before = display->GetRedrawRequests();
    // Without a reference volume, the window is neither logged nor redrawn.
    view->SetVolumeWindow(4, 90);
    EXPECT_TRUE(volumes.log.empty());
    EXPECT_EQ(display->GetRedrawRequests(), before) << "no reference volume yet: not even a redraw";

    // 3.7 and 200.9 are truncated, not rounded, to 3 and 200. The data-set volume and the seed
    // layer both get the window, then one redraw follows.
    view->SetSeedVolumeWindow(3.7f, 200.9f);
    EXPECT_EQ(volumes.log, (std::vector<std::string>{"data-set volume window 3 200", "seed layer window 3 200"}));
    EXPECT_EQ(display->GetRedrawRequests(), before + 1);
}

TEST_F(SceneVolumeLayersTest, ShownSeedLayersTakeTheSeedAndHighlightTheStructureUnderIt)
{
    // With only record 9999 shown, only the seed layer takes the seed. Adding 10001 below brings
    // the projection map in too.
    ShowRecords({9999});
    const float corner[3] = {0, 0, 0};
    model->SetSeed(corner, space, false);
    model->SetHighlightedStructure(atlas->GetOntology()->FindStructureByAcronym("TH"), false);
    view->UpdateSeedLayer();
    EXPECT_EQ(volumes.log, std::vector<std::string>{"seed layer seed"});
    // The corner lies outside every structure, so the earlier TH highlight is cleared.
    EXPECT_EQ(model->GetHighlightedStructure(), nullptr) << "outside every structure";

    volumes.log.clear();
    ShowRecords({9999, 10001});
    const float middle[3] = {0.5f, 0.5f, 0.5f};
    model->SetSeed(middle, space, false);
    view->UpdateSeedLayer();
    EXPECT_EQ(volumes.log, (std::vector<std::string>{"seed layer seed", "projection map seed"}));
    ASSERT_NE(model->GetHighlightedStructure(), nullptr);
    // The middle point lies in a structure with an annotation id, and that structure becomes
    // highlighted.
    EXPECT_NE(model->GetHighlightedStructure()->annotationId, 0);
}

TEST_F(SceneVolumeLayersTest, TheSeedCursorBelongsToTheSeedSpaceWithAnAvailableShownOverlay)
{
    const float middle[3] = {0.5f, 0.5f, 0.5f};
    model->SetSeed(middle, space, false);
    ShowRecords({9999});
    EXPECT_FALSE(view->HasProbeTarget()) << "nothing to show yet";
    volumes.available = true;
    // Availability is read live from the factory, so flipping it changes the answer without any
    // other call.
    EXPECT_TRUE(view->HasProbeTarget());
    ShowRecords({});
    EXPECT_FALSE(view->HasProbeTarget()) << "overlay not shown";

    auto dataSet = AddVolumeDataSet(11, 2);
    model->SetCurrentGene(dataSet.get(), false);
    EXPECT_TRUE(view->HasProbeTarget()) << "the current data set has a volume";
    // A seed with no space gives no target, even with a volume present.
    model->SetSeed(middle, nullptr, false);
    EXPECT_FALSE(view->HasProbeTarget()) << "the seed in no space";
}

// The section panel's region requests, written down, and the renderer's
// hides counted.
class RecordingSectionPanel : public TiledImage
{
public:
    using TiledImage::TiledImage;

    void ShowRegionImage(const char* imagePath, int centreX, int centreY, int width, int height, int plane,
                         float micronsPerPixel, float targetMicronsPerPixel, int imageKey, int viewerParameter,
                         AtlasSpace* space, int left, int top, int fullWidth, int fullHeight, const char* extraQuery,
                         const char* overlayQuery, const char* project) override
    {
        // Writes every argument into one line, with "-" for a null space, so a single string
        // comparison checks the whole request. The query strings are bracketed, so empty ones
        // still show, as in "[range=0,4095][][]".
        std::ostringstream line;
        line << imagePath << " " << centreX << "," << centreY << " " << width << "x" << height << " " << plane << " "
             << micronsPerPixel << " " << targetMicronsPerPixel << " " << imageKey << " " << viewerParameter << " "
             << (space ? space->GetName() : "-") << " " << left << "," << top << " " << fullWidth << "x" << fullHeight
             << " [" << extraQuery << "][" << overlayQuery << "][" << project << "]";
        shown.push_back(line.str());
    }

    std::vector<std::string> shown;
};

class SectionRecordingRenderer : public BrainSceneRenderer
{
public:
    using BrainSceneRenderer::BrainSceneRenderer;

    TiledImage* GetTiledImage() override { return &panel; }
    void HideSectionImage() override { ++hides; }

    // A 256×256 panel tied to this renderer, returned by GetTiledImage in place of the real panel.
    RecordingSectionPanel panel{256, 256, this};
    int hides = 0;
};

TEST_F(SceneLayersTest, WithoutSeedOverlaysTheSeedShowsTheCurrentDataSetsNearestSection)
{
    Open();
    AtlasSpace* space = atlas->GetSpace(0);
    SectionRecordingRenderer sections(display.get(), model.get(), tabs.get(), &searches);
    BrainSceneView view(&sections, space);
    auto dataSet = MakeDataSet(41, space, {{{5, 5, 5}, "CTX"}});
    model->AddGene(dataSet, true);
    const float seed[3] = {0.5f, 0.25f, 0.5f};
    model->SetSeed(seed, space, false);

    view.UpdateSeedLayer();
    // Each case that finds no section hides the panel once. The count rises by one per call.
    EXPECT_EQ(sections.hides, 1) << "no current data set";

    model->SetCurrentGene(dataSet.get(), false);
    view.UpdateSeedLayer();
    EXPECT_EQ(sections.hides, 2) << "a current data set without a volume";

    // Eight values give the data set a volume, but a seed with no space must leave both counters
    // alone.
    dataSet->volumeBuffer.assign(8, 0.5f);
    model->SetSeed(seed, nullptr, false);
    view.UpdateSeedLayer();
    EXPECT_EQ(sections.hides, 2) << "a seed outside this view's space changes nothing";
    EXPECT_TRUE(sections.panel.shown.empty());

    model->SetSeed(seed, space, false);
    view.UpdateSeedLayer();
    EXPECT_EQ(sections.hides, 3) << "no section near the seed";

    // One sagittal section at the seed's depth, with the series' own
    // coordinates those of the space.
    const unsigned* dimensions = space->GetDimensions();
    const float* spacing = space->GetViewVolumeSpacing();
    float point[3];
    for (int axis = 0; axis < 3; ++axis)
        point[axis] = static_cast<float>(dimensions[axis]) * seed[axis] * spacing[axis];
    ImageSeries& series = dataSet->imageSeries;
    // An identity rotation with zero translation, so the series' coordinates equal the space's.
    series.trv = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    series.planeOfSection = 1;
    series.intensityRange = "range=0,4095";
    SectionImage section;
    section.number = 7;
    section.id = 7007;
    section.path = "sections/7.aff";
    section.width = 640;
    section.height = 480;
    section.x = 100;
    section.y = 200;
    section.imageWidth = 2000;
    section.imageHeight = 1500;
    // The section's z is the seed depth rounded, so it is the section nearest the seed.
    section.z = static_cast<int>(std::lround(point[2]));
    section.tvs = {1, 0, 0, 1, 0, 0};
    series.sections[7] = section;
    // The image mode starts at 2, so the switch to 1 shows that the sagittal series set it.
    model->SetAtlasImageMode(2, false);

    view.UpdateSeedLayer();
    EXPECT_EQ(sections.hides, 3);
    EXPECT_EQ(model->GetAtlasImageMode(), 1) << "sagittal series";
    std::ostringstream expected;
    // The centre is the section offset plus the truncated point; for example, a point x of 412.5
    // and a section x of 100 give 512. Next come plane 1, microns per pixel 1, target 0, section
    // id 7007 and data set id 41.
    expected << "sections/7.aff " << static_cast<int>(point[0]) + 100 << "," << static_cast<int>(point[1]) + 200
             << " 640x480 1 1 0 7007 41 " << space->GetName() << " 100,200 2000x1500 [range=0,4095][][]";
    EXPECT_EQ(sections.panel.shown, std::vector<std::string>{expected.str()});
}

}
