#include "../BrainSceneFixture.h"

#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "atlas/Image3d.h"
#include "core/UserPreferences.h"
#include "platform/SettingsStore.h"
#include "scene/overlays/ProbTrackRenderer.h"
#include "scene/space/BrainSceneView.h"
#include "scene/space/SceneVolumeLayerFactory.h"
#include "scene/volumes/VolumeRenderer.h"

#include <algorithm>

namespace {

// The tractography demo atlas with its per-seed volumes, volume rendering
// on and the program's layer factory installed.
class TractographySceneTest : public BrainSceneTest
{
protected:
    TractographySceneTest()
    {
        SettingsStore::Instance().WriteProfileInt("Settings", "VolumeRenderingActive", 1);
        UserPreferences::DestroyInstance();
        InstallVolumeLayerFactory();
        Open({"--demo-atlas", "35100", "--tractography"});
    }
};

}

// Showing the overlay and setting the seed reads the seed's volume into the
// overlay's volume layer.
TEST_F(TractographySceneTest, ASeedShowsItsTractographyVolume)
{
    ASSERT_EQ(renderer->GetViews().size(), 1u);
    BrainSceneView* view = renderer->GetViews().front().get();
    auto* overlay = dynamic_cast<ProbTrackRenderer*>(view->GetSeedLayer());
    ASSERT_NE(overlay, nullptr);
    BrainOntology* ontology = atlas->GetOntology();
    StructureMask shown = ontology->CreateStructureMask();
    shown.Merge(ontology->FindStructureById(9999)->selfMask, true);
    model->SetAtlasStructures(shown, false);
    const float centre[3] = {0.5f, 0.5f, 0.5f};
    model->SetSeed(centre, atlas->GetSpace(0), true);

    auto* volume = dynamic_cast<VolumeRenderer*>(overlay->GetVolumeLayer());
    ASSERT_NE(volume, nullptr);
    ASSERT_TRUE(volume->IsDataMode()) << "no volume read";
    const Image3d& voxels = volume->GetOwnVolume();
    ASSERT_EQ(std::vector<unsigned>(voxels.GetDimensions(), voxels.GetDimensions() + 3),
              (std::vector<unsigned>{128, 128, 68}));
    const auto* bytes = static_cast<const unsigned char*>(voxels.ConstData());
    // Every fibre passes the seed voxel: the most of any voxel, above 1
    // after the log scaling, so the brightest byte.
    const std::size_t seed = (34 * 128 + 64) * 128 + 64;
    EXPECT_EQ(bytes[seed], *std::max_element(bytes, bytes + voxels.GetVoxelCount()));
    EXPECT_EQ(bytes[seed], 255);
}
