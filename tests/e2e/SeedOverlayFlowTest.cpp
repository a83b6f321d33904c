#include "ServiceTest.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "atlas/Image3d.h"
#include "core/UserPreferences.h"
#include "data/BrainExpressionModel.h"
#include "platform/SettingsStore.h"
#include "scene/BrainSceneRenderer.h"
#include "scene/BrainSceneView.h"
#include "scene/ProjectionMapRenderer.h"
#include "scene/SceneFactories.h"
#include "scene/SceneVolumeLayerFactory.h"
#include "scene/TabControlRenderer.h"
#include "scene/VantorRenderer.h"
#include "scene/VantorUrl.h"
#include "scene/VolumeRenderer.h"
#include "support/IgnoringTabListener.h"
#include "support/OffscreenFramebuffer.h"
#include "support/OffscreenGLContext.h"
#include "support/OffscreenGLDisplay.h"
#include "support/RecordingSearchController.h"

#include <algorithm>
#include <memory>
#include <regex>

namespace {

class SeedOverlayFlowTest : public ServiceTest
{
};

// The structure ids the service names for the injections, in reply order.
std::vector<int> InjectionStructureIds(const std::string& reply)
{
    std::vector<int> ids;
    const std::regex injection(R"re("injection-structures":\[\{"id":(\d+)\}\])re");
    for (auto match = std::sregex_iterator(reply.begin(), reply.end(), injection); match != std::sregex_iterator();
         ++match)
        ids.push_back(std::stoi((*match)[1]));
    return ids;
}

TEST_F(SeedOverlayFlowTest, ASeedChangeBringsACorrelationVolumeAndAProjectionMap)
{
    Atlas* atlas = Install(378);
    ASSERT_NE(atlas, nullptr);
    SettingsStore::Instance().WriteProfileInt("Settings", "VolumeRenderingActive", 1);
    UserPreferences::DestroyInstance();
    InstallSceneFactories();
    InstallVolumeLayerFactory();

    OffscreenGLContext context;
    BrainExpressionModel model(atlas);
    OffscreenGLDisplay display(400, 300);
    OffscreenFramebuffer framebuffer(400, 300);
    IgnoringTabListener tabListener;
    TabControlRenderer tabs(&display, &tabListener, [](int) {});
    RecordingSearchController searches;
    BrainSceneRenderer renderer(&display, &model, &tabs, &searches);
    display.SetRenderer(&renderer);
    ASSERT_EQ(renderer.GetViews().size(), 1u);
    BrainSceneView* view = renderer.GetViews().front().get();
    view->SetVisible(true);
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

    // The correlation volume peaks, at 1, on the seed voxel.
    const unsigned* grid = space->GetDimensions();
    auto* volume = dynamic_cast<VolumeRenderer*>(correlation->GetVolumeLayer());
    ASSERT_NE(volume, nullptr);
    ASSERT_TRUE(volume->IsDataMode()) << "no volume arrived";
    const Image3d& voxels = volume->GetOwnVolume();
    ASSERT_EQ(std::vector<unsigned>(voxels.GetDimensions(), voxels.GetDimensions() + 3),
              std::vector<unsigned>(grid, grid + 3));
    const auto* bytes = static_cast<const unsigned char*>(voxels.ConstData());
    const auto* peak = std::max_element(bytes, bytes + voxels.GetVoxelCount());
    EXPECT_EQ(*peak, 255);
    const unsigned seedVoxel[3] = {grid[0] / 2, grid[1] / 2, grid[2] / 2};
    EXPECT_EQ(peak - bytes, seedVoxel[0] + grid[0] * (seedVoxel[1] + grid[1] * seedVoxel[2]));

    // One path per experiment the service names, each ending in the
    // structure the service injected.
    const std::string reply = Fetch(MakeProjectionMapUrl(atlas->GetBaseUrl("0378"), "P56", "P56",
                                                         projections->GetSeed()));
    const std::vector<int> expected = InjectionStructureIds(reply);
    ASSERT_FALSE(expected.empty()) << reply;
    std::vector<int> structures;
    for (const ProjectionPath& path : projections->GetPaths()) {
        EXPECT_GE(path.points.size(), 2u);
        EXPECT_NE(path.experimentId, 0u);
        structures.push_back(path.injectionStructure ? path.injectionStructure->databaseId : -1);
    }
    EXPECT_EQ(structures, expected);

    // A picked site names its experiment.
    const ProjectionPath& first = projections->GetPaths().front();
    const Vector3& site = first.points.back().position;
    InjectionSite picked;
    ASSERT_TRUE(projections->PickInjectionSite(Vector3{site.x, site.y, site.z - 50}, Vector3{0, 0, 1}, &picked));
    EXPECT_EQ(picked.experimentId, static_cast<int>(first.experimentId));
}

}
