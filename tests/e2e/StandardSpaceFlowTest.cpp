#include "ServiceTest.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "data/BrainExpressionModel.h"
#include "scene/SpaceScene.h"
#include "scene/VolumeLayers.h"
#include "scene/WaxholmVantorRenderer.h"
#include "support/SharedFixtures.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

class StandardSpaceFlowTest : public ServiceTest
{
};

// One space's scene as the overlay sees it, counting redraws.
class CountingScene : public SpaceScene
{
public:
    CountingScene(BrainExpressionModel* model, AtlasSpace* space) : model(model), space(space) {}

    BrainExpressionModel* GetModel() override { return model; }
    AtlasSpace* GetAtlasSpace() override { return space; }
    SceneRenderer* GetRenderer() override { return nullptr; }
    void Redraw() override { ++redraws; }
    bool IsVisible() override { return true; }
    int GetX() override { return 0; }
    int GetY() override { return 0; }
    int GetWidth() override { return 64; }
    int GetHeight() override { return 64; }

    int redraws = 0;

private:
    BrainExpressionModel* model;
    AtlasSpace* space;
};

// Keeps the last volume it is given.
class LastVolumeLayer : public VolumeLayer
{
public:
    explicit LastVolumeLayer(std::vector<float>* last) : last(last) {}

    void Render() override {}
    void SetVolume(const float* values, const int dimensions[3], const float*, float, bool, bool) override
    {
        last->assign(values, values + std::size_t(dimensions[0]) * dimensions[1] * dimensions[2]);
    }
    void DetachVolume() override {}
    void SetTransferWindow(int, int, int, int) override {}
    float PickDepth(int, int) override { return 1.0f; }

private:
    std::vector<float>* last;
};

// The standard-space demo atlas, its service addresses on the running
// service, in the test's atlases folder.
fs::path StandardSpaceAtlasServedAt(const fs::path& destination, const std::string& serviceBase)
{
    const fs::path made = SharedDemoAtlasFolder({"--demo-atlas", "50000"}) / "Atlases" / "Demo Standard Space Brain";
    const fs::path atlas = destination / "Demo Standard Space Brain";
    fs::copy(made, atlas, fs::copy_options::recursive);
    std::string info = ReadWholeFile(atlas / "Info.xml");
    const std::string unreachable = "base=\"http://demo.invalid\"";
    info.replace(info.find(unreachable), unreachable.size(), "base=\"" + serviceBase + "/atlas/50000\"");
    std::ofstream(atlas / "Info.xml", std::ios::trunc) << info;
    return atlas;
}

}

// The service answers on its own grid around the seed's grid voxel; the
// resampled volume is brightest at the seed.
TEST_F(StandardSpaceFlowTest, ASeedBringsTheServicesVolumeResampledOntoTheSpace)
{
    fs::create_directory(folder / "Data");
    fs::create_symlink(CORVANE_TRANSFORM_LIBRARY, folder / "Data" / "ItkTransform.so");
    Atlas atlas(StandardSpaceAtlasServedAt(folder.Path(), Service().Base()).string());
    AtlasSpace* space = atlas.GetSpace(0);
    BrainExpressionModel model(&atlas);
    CountingScene scene(&model, space);
    std::vector<float> shown;
    WaxholmVantorRenderer overlay(&scene, space, std::make_unique<LastVolumeLayer>(&shown));

    const unsigned seedVoxel[3] = {30, 52, 26};
    const float point[3] = {(seedVoxel[0] + 0.5f) / 56, (seedVoxel[1] + 0.5f) / 111, (seedVoxel[2] + 0.5f) / 56};
    model.SetSeed(point, space, false);
    overlay.RequestSeed(point);
    ASSERT_TRUE(overlay.IsRequesting());
    ASSERT_TRUE(PumpUntil([&] { return !overlay.IsRequesting(); }, kPatience));
    ASSERT_EQ(scene.redraws, 1);
    ASSERT_EQ(shown.size(), std::size_t(56) * 111 * 56);

    const std::size_t brightest = std::max_element(shown.begin(), shown.end()) - shown.begin();
    const long at[3] = {long(brightest % 56), long(brightest / 56 % 111), long(brightest / (56 * 111))};
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_LE(std::labs(at[axis] - long(seedVoxel[axis])), 3) << axis;
    EXPECT_GT(shown[brightest], 0.5f);
}
