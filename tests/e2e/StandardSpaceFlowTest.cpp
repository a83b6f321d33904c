/*
 * Tests the standard-space seed overlay against the running service, using a prebuilt atlas that
 * each test copies into its own folder. SetUp copies the shared atlas, rewrites the base address
 * in its Info.xml so requests reach the service, and opens it. It then turns volume rendering on
 * and installs the scene and layer factories before building the model. The tests call MakeScene
 * only after all of this. The first test sets a seed, waits for the overlay's volume and checks
 * where it peaks. The second shows that building the scene throws when the resampling library is
 * not there.
 */
#include "ServiceTest.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "atlas/Image3d.h"
#include "core/UserPreferences.h"
#include "data/BrainExpressionModel.h"
#include "platform/SettingsStore.h"
#include "scene/controls/TabControlRenderer.h"
#include "scene/overlays/WaxholmVantorRenderer.h"
#include "scene/renderer/BrainSceneRenderer.h"
#include "scene/renderer/SceneFactories.h"
#include "scene/space/BrainSceneView.h"
#include "scene/space/SceneVolumeLayerFactory.h"
#include "scene/volumes/VolumeRenderer.h"
#include "support/IgnoringTabListener.h"
#include "support/OffscreenGLContext.h"
#include "support/OffscreenGLDisplay.h"
#include "support/RecordingSearchController.h"
#include "support/SharedFixtures.h"
#include "support/ThrownText.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The standard-space demo atlas with its service addresses on the running
// service, opened with volume rendering on and the program's layer
// factories installed.
class StandardSpaceFlowTest : public ServiceTest
{
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        const fs::path made =
            SharedDemoAtlasFolder({"--demo-atlas", "50000"}) / "Atlases" / "Demo Standard Space Brain";
        const fs::path copy = folder / "Demo Standard Space Brain";
        // The copy gives each test an Info.xml of its own to edit, while the shared folder stays
        // untouched.
        fs::copy(made, copy, fs::copy_options::recursive);
        std::string info = ReadWholeFile(copy / "Info.xml");
        const std::string unreachable = "base=\"http://demo.invalid\"";
        // If the unreachable address is absent, find returns npos and replace throws
        // std::out_of_range, so SetUp fails instead of quietly keeping the old address.
        info.replace(info.find(unreachable), unreachable.size(), "base=\"" + Service().Base() + "/atlas/50000\"");
        // The temporary stream is flushed and closed at the end of this statement, before the
        // Atlas constructor reads the file on the next line.
        std::ofstream(copy / "Info.xml", std::ios::trunc) << info;
        atlas = std::make_unique<Atlas>(copy.string());

        SettingsStore::Instance().WriteProfileInt("Settings", "VolumeRenderingActive", 1);
        // Dropping the preferences instance means the next use is built afresh after the volume
        // rendering flag was written above.
        UserPreferences::DestroyInstance();
        InstallSceneFactories();
        InstallVolumeLayerFactory();
        model = std::make_unique<BrainExpressionModel>(atlas.get());
    }

    std::unique_ptr<BrainSceneRenderer> MakeScene()
    {
        return std::make_unique<BrainSceneRenderer>(&display, model.get(), &tabs, &searches);
    }

    std::unique_ptr<Atlas> atlas;
    std::unique_ptr<BrainExpressionModel> model;
    // Members are built in declaration order, so the GL context exists before the display and the
    // tab control that take the display.
    OffscreenGLContext context;
    OffscreenGLDisplay display{400, 300};
    IgnoringTabListener tabListener;
    TabControlRenderer tabs{&display, &tabListener, [](int) {}};
    RecordingSearchController searches;
};

}

// The service answers on its own grid around the seed's grid voxel; the
// scene's volume, resampled onto the space, is brightest at the seed.
TEST_F(StandardSpaceFlowTest, ASeedBringsTheServicesVolumeResampledOntoTheSpace)
{
    std::unique_ptr<BrainSceneRenderer> scene = MakeScene();
    display.SetRenderer(scene.get());
    ASSERT_EQ(scene->GetViews().size(), 1u);
    BrainSceneView* view = scene->GetViews().front().get();
    auto* overlay = dynamic_cast<WaxholmVantorRenderer*>(view->GetSeedLayer());
    ASSERT_NE(overlay, nullptr);

    BrainOntology* ontology = atlas->GetOntology();
    StructureMask shown = ontology->CreateStructureMask();
    shown.Merge(ontology->FindStructureById(9999)->selfMask, true);
    model->SetAtlasStructures(shown, false);
    const unsigned seedVoxel[3] = {30, 52, 26};
    // Each coordinate is the centre of the seed voxel as a fraction of the 56 by 111 by 56 grid;
    // for x, (30 + 0.5) / 56 is about 0.545.
    const float point[3] = {(seedVoxel[0] + 0.5f) / 56, (seedVoxel[1] + 0.5f) / 111, (seedVoxel[2] + 0.5f) / 56};
    model->SetSeed(point, atlas->GetSpace(0), true);
    ASSERT_TRUE(overlay->IsRequesting());
    // SetSeed has already started the request, so IsRequesting is true at once. Pumping stops when
    // the request is over or when kPatience runs out.
    ASSERT_TRUE(PumpUntil([&] { return !overlay->IsRequesting(); }, kPatience));

    auto* volume = dynamic_cast<VolumeRenderer*>(overlay->GetVolumeLayer());
    ASSERT_NE(volume, nullptr);
    ASSERT_TRUE(volume->IsDataMode()) << "no volume arrived";
    const Image3d& voxels = volume->GetOwnVolume();
    ASSERT_EQ(std::vector<unsigned>(voxels.GetDimensions(), voxels.GetDimensions() + 3),
              (std::vector<unsigned>{56, 111, 56}));
    const auto* bytes = static_cast<const unsigned char*>(voxels.ConstData());
    // With ties, max_element returns the first maximum, so the earliest brightest voxel in memory
    // order wins.
    const std::size_t brightest = std::max_element(bytes, bytes + voxels.GetVoxelCount()) - bytes;
    // Unpacks the linear index with x varying fastest. For example, index 164558 = 26·(56·111) +
    // 52·56 + 30 gives (30, 52, 26), the seed voxel.
    const long at[3] = {long(brightest % 56), long(brightest / 56 % 111), long(brightest / (56 * 111))};
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_LE(std::labs(at[axis] - long(seedVoxel[axis])), 3) << axis;
    // Voxels are bytes from 0 to 255, and the peak must be above 128.
    EXPECT_GT(bytes[brightest], 128);
}

// A "Data" folder in the working folder without the library.
TEST_F(StandardSpaceFlowTest, WithoutTheResamplingLibraryTheSceneCannotBeBuilt)
{
    fs::create_directory(folder / "Data");
    // The exception comes from constructing the renderer; the scene MakeScene would have returned
    // is never kept.
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { MakeScene(); }), "Transform library not available.");
}
