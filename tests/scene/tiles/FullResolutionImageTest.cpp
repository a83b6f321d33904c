/*
 * Tests the full-resolution command of an atlas that opens the service's page for the seed instead
 * of showing an image. The fixture installs scripted message boxes at construction, places the
 * seed by voxel, and on request copies a mapping file made by a fixture script into the first
 * space's Transforms folder. A recording or a throwing URL launcher replaces the real one, and
 * each test checks what was opened and which error boxes appeared.
 */
#include "../BrainSceneFixture.h"

#include "atlas/AtlasSpace.h"
#include "core/UserPreferences.h"
#include "platform/MessageBoxes.h"
#include "platform/UrlLauncher.h"
#include "support/RecordingDesktop.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/SharedFixtures.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What a launcher that is not of this program's making might throw.
class ThrowingLauncher : public UrlLauncher
{
public:
    // Throws an int, not a std::exception, so only a catch-all handler can take it.
    void Open(const std::string&, std::function<void()>) override { throw 7; }
};

const std::vector<std::string> VantorAtlas = {"--id", "50000"};

// The seed-correlation atlas, whose full-resolution command opens the
// service's page for the seed instead of showing an image.
class SeedCorrelationPage : public BrainSceneTest
{
protected:
    // The boxes are installed before any test opens the atlas.
    SeedCorrelationPage() { SetMessageBoxes(boxes); }

    // Voxel (i, j, k) of the first space maps to grid cell (i + 1, j + 2,
    // k + 3) of 200 units, and voxels from x 30 on to none.
    void InstallMapping()
    {
        const fs::path info = SharedDemoAtlasFolder(VantorAtlas) / "Atlases" / "Demo Brain" / "Info.xml";
        const fs::path mapping = SharedFixtureFolder("make_vantor_mapping.py", {info.string(), "{out}"}) / "Mapping";
        const fs::path transforms = atlas->GetSpace(0)->GetDirectory() / "Transforms";
        fs::create_directories(transforms);
        // copy_file fails if the target exists, so each test installs the mapping at most once.
        fs::copy_file(mapping, transforms / "Mapping");
    }

    void SeedAtVoxel(float i, float j, float k)
    {
        AtlasSpace* space = atlas->GetSpace(0);
        const unsigned* size = space->GetDimensions();
        // Voxel coordinates become fractions of each dimension, the form SetSeed takes.
        const float seed[3] = {i / static_cast<float>(size[0]), j / static_cast<float>(size[1]),
                               k / static_cast<float>(size[2])};
        model->SetSeed(seed, space, false);
    }

    std::shared_ptr<ScriptedMessageBoxes> boxes = std::make_shared<ScriptedMessageBoxes>();
};

TEST_F(SeedCorrelationPage, OpensTheServicePageOfTheSeedsGridCell)
{
    Open(VantorAtlas);
    // The voxel positions below rely on 33 voxels along x.
    ASSERT_EQ(atlas->GetSpace(0)->GetDimensions()[0], 33u);
    InstallMapping();
    auto launcher = std::make_shared<RecordingUrlLauncher>();
    SetUrlLauncher(launcher);

    // Voxel (16.5, 10.25, 14.75) lies in (16, 10, 14), cell (17, 12, 17), so the page's point is
    // 17 × 200, 12 × 200, 17 × 200 = 3400, 2400, 3400.
    SeedAtVoxel(16.5f, 10.25f, 14.75f);
    renderer->ShowFullResolutionImage();
    // Outside the mapped cells, and at the volume's edge: nothing.
    SeedAtVoxel(31.5f, 10, 14);
    renderer->ShowFullResolutionImage();
    SeedAtVoxel(0, 10, 14);
    renderer->ShowFullResolutionImage();

    const std::string server = UserPreferences::Instance()->GetServerUrl();
    EXPECT_EQ(launcher->opened,
              std::vector<std::string>{server + "/Vantor/all_coronal?correlation&seedPoint=3400,2400,3400"});
    EXPECT_TRUE(boxes->shown.empty());
}

TEST_F(SeedCorrelationPage, ShowsTheLookupErrorsText)
{
    Open(VantorAtlas);
    // No mapping was installed, so the lookup fails with its own text.
    SeedAtVoxel(16.5f, 10.25f, 14.75f);
    renderer->ShowFullResolutionImage();
    EXPECT_EQ(boxes->shown, (std::vector<ScriptedMessageBoxes::Shown>{
                                {ScriptedMessageBoxes::Shown::Kind::Error,
                                 "The Vantor mapping file could not be opened."}}));
}

TEST_F(SeedCorrelationPage, ShowsTheUnexpectedErrorTextForAnyOtherFailure)
{
    Open(VantorAtlas);
    InstallMapping();
    SetUrlLauncher(std::make_shared<ThrowingLauncher>());
    SeedAtVoxel(16.5f, 10.25f, 14.75f);
    renderer->ShowFullResolutionImage();
    EXPECT_EQ(boxes->shown, (std::vector<ScriptedMessageBoxes::Shown>{
                                {ScriptedMessageBoxes::Shown::Kind::Error,
                                 "There was an unexpected error while trying to read reference atlas coordinate "
                                 "information. This application may be damaged."}}));
}

}
