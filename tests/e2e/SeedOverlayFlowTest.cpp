#include "ServiceTest.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "core/UserPreferences.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"
#include "platform/SettingsStore.h"
#include "scene/controls/TabControlRenderer.h"
#include "scene/overlays/ProjectionMapRenderer.h"
#include "scene/overlays/VantorRenderer.h"
#include "scene/overlays/VantorUrl.h"
#include "scene/renderer/BrainSceneRenderer.h"
#include "scene/renderer/SceneFactories.h"
#include "scene/space/BrainSceneView.h"
#include "scene/space/SceneVolumeLayerFactory.h"
#include "scene/volumes/VolumeLayers.h"
#include "support/IgnoringTabListener.h"
#include "support/OffscreenFramebuffer.h"
#include "support/OffscreenGLContext.h"
#include "support/OffscreenGLDisplay.h"
#include "support/RecordingSearchController.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <regex>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// The scene of a window of an atlas, drawn offscreen; its only view is
// shown and fills the window.
struct OffscreenScene
{
    explicit OffscreenScene(Atlas* atlas)
        : model(atlas), renderer(&display, &model, &tabs, &searches)
    {
        display.SetRenderer(&renderer);
        EXPECT_EQ(renderer.GetViews().size(), 1u);
        view = renderer.GetViews().front().get();
        view->SetVisible(true);
        view->SetViewport(0, 0, kWidth, kHeight);
    }

    OffscreenGLContext context;
    BrainExpressionModel model;
    OffscreenGLDisplay display{kWidth, kHeight};
    OffscreenFramebuffer framebuffer{kWidth, kHeight};
    IgnoringTabListener tabListener;
    TabControlRenderer tabs{&display, &tabListener, [](int) {}};
    RecordingSearchController searches;
    BrainSceneRenderer renderer;
    BrainSceneView* view = nullptr;
};

class SeedOverlayFlowTest : public ServiceTest
{
protected:
    // The mouse atlas, installed, with volume rendering on and the scene's
    // layers made as the program makes them.
    Atlas* InstallWithVolumeRendering()
    {
        Atlas* atlas = Install(378);
        SettingsStore::Instance().WriteProfileInt("Settings", "VolumeRenderingActive", 1);
        UserPreferences::DestroyInstance();
        InstallSceneFactories();
        InstallVolumeLayerFactory();
        return atlas;
    }
};

// The experiment ids of a reply, in order.
std::vector<unsigned> ExperimentIds(const std::string& reply)
{
    std::vector<unsigned> ids;
    const std::regex experiment(R"re(\{"id":(\d+),"density")re");
    for (auto match = std::sregex_iterator(reply.begin(), reply.end(), experiment); match != std::sregex_iterator();
         ++match)
        ids.push_back(static_cast<unsigned>(std::stoul((*match)[1])));
    return ids;
}

TEST_F(SeedOverlayFlowTest, ASeedChangeBringsACorrelationVolumeAndAProjectionMap)
{
    Atlas* atlas = InstallWithVolumeRendering();
    ASSERT_NE(atlas, nullptr);
    OffscreenScene scene(atlas);
    BrainExpressionModel& model = scene.model;
    BrainSceneView* view = scene.view;
    auto* correlation = dynamic_cast<VantorRenderer*>(view->GetSeedLayer());
    auto* projections = dynamic_cast<ProjectionMapRenderer*>(view->GetProjectionMap());
    ASSERT_NE(correlation, nullptr);
    ASSERT_NE(projections, nullptr);

    // Both overlays shown, then the seed in the middle of the space.
    BrainOntology* ontology = atlas->GetOntology();
    StructureMask shown = ontology->CreateStructureMask();
    for (int record : {9999, 10001})
        shown.Merge(ontology->FindStructureById(record)->selfMask, true);
    model.SetAtlasStructures(shown, false);
    AtlasSpace* space = atlas->FindSpace("P56");
    const float middle[3] = {0.5f, 0.5f, 0.5f};
    model.SetSeed(middle, space, true);
    ASSERT_TRUE(correlation->IsRequesting());
    ASSERT_TRUE(projections->IsRequesting());
    ASSERT_TRUE(PumpUntil([&] { return !correlation->IsRequesting() && !projections->IsRequesting(); }, kPatience));

    // The correlation volume, on the space's grid, peaks at 1 on the seed
    // voxel.
    const unsigned* grid = space->GetDimensions();
    ASSERT_EQ(std::vector<unsigned>(correlation->GetGridDimensions(), correlation->GetGridDimensions() + 3),
              std::vector<unsigned>(grid, grid + 3));
    const LargeVector<float>& volume = correlation->GetVolume();
    const auto peak = std::max_element(volume.begin(), volume.end());
    EXPECT_EQ(*peak, 1.0f) << "no volume arrived";
    const unsigned seedVoxel[3] = {grid[0] / 2, grid[1] / 2, grid[2] / 2};
    EXPECT_EQ(peak - volume.begin(), seedVoxel[0] + grid[0] * (seedVoxel[1] + grid[1] * seedVoxel[2]));

    // One path per experiment the service names, each ending in a site in
    // the anatomy.
    const std::string reply = Fetch(MakeProjectionMapUrl(atlas->GetBaseUrl("0378"), "P56", "P56",
                                                         projections->GetSeed()));
    const std::vector<unsigned> expected = ExperimentIds(reply);
    ASSERT_FALSE(expected.empty()) << reply;
    const auto& paths = projections->GetPaths();
    std::vector<unsigned> experiments;
    for (const ProjectionPath& path : paths) {
        experiments.push_back(path.experimentId);
        EXPECT_GE(path.points.size(), 2u);
        ASSERT_NE(path.injectionStructure, nullptr);
        EXPECT_NE(path.injectionStructure->annotationId, 0) << "a site outside the brain";
    }
    EXPECT_EQ(experiments, expected);

    // A picked site names its experiment.
    const ProjectionPath& first = paths.front();
    const Vector3& site = first.points.back().position;
    InjectionSite picked;
    ASSERT_TRUE(projections->PickInjectionSite(Vector3{site.x, site.y, site.z - 50}, Vector3{0, 0, 1}, &picked));
    EXPECT_EQ(picked.experimentId, static_cast<int>(first.experimentId));
}

// The data-set volume of the scene alone, drawn on black; how many pixels
// it lights and how many of those are red or green, the colours the
// volume's colour map gives high and low values.
struct VolumePixels
{
    int lit = 0;
    int redOrGreen = 0;
};

VolumePixels DrawDataSetVolume(OffscreenScene& scene)
{
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    scene.view->ApplyViewport();
    scene.view->ApplyModelTransform();
    scene.view->GetDataSetVolume()->Render();
    glFinish();
    VolumePixels counted;
    for (std::uint32_t pixel : scene.framebuffer.ReadPixels()) {
        const int red = pixel & 0xFF;
        const int green = (pixel >> 8) & 0xFF;
        const int blue = (pixel >> 16) & 0xFF;
        if (red + green + blue < 24)
            continue;
        ++counted.lit;
        counted.redOrGreen += std::max(red, green) > 2 * blue;
    }
    return counted;
}

// A downloaded experiment's projection density is ray-cast over the scene
// while the experiment is shown.
TEST_F(SeedOverlayFlowTest, ADownloadedExperimentsDensityIsRayCast)
{
    Atlas* atlas = InstallWithVolumeRendering();
    ASSERT_NE(atlas, nullptr);
    OffscreenScene scene(atlas);
    ASSERT_NE(scene.view->GetDataSetVolume(), nullptr);
    EXPECT_EQ(DrawDataSetVolume(scene).lit, 0) << "nothing to draw before a data set comes";

    const std::string archive = Fetch(Service().Url("/atlas/378/datasets/600004?atlas=378"));
    auto experiment = std::make_shared<GeneExpression>(archive.data(), static_cast<int>(archive.size()));
    ASSERT_TRUE(scene.model.AddGene(experiment, true));
    const VolumePixels shown = DrawDataSetVolume(scene);
    EXPECT_GT(shown.lit, kWidth * kHeight / 200) << "the density around the injection site and in its targets";
    EXPECT_GT(shown.redOrGreen, shown.lit * 9 / 10);

    scene.model.SetGeneVisible(0, false);
    EXPECT_EQ(DrawDataSetVolume(scene).lit, 0) << "a hidden data set leaves the volume";
}

}
