/*
 * Tests WaxholmVantorRenderer against a resampling library placed in the working folder's Data
 * folder: first the construction errors for each kind of broken library or missing transform, then
 * a round trip where a service volume lit at the seed's grid voxel is resampled into the view.
 * Each test installs a library, then calls Create, which builds the overlay on the view and space
 * with a layer that copies every shown volume into shown.
 */
#include "OverlayAtlasFixture.h"

#include "atlas/AtlasSpace.h"
#include "core/Folders.h"
#include "scene/overlays/WaxholmVantorRenderer.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"
#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The received volume, for tests that play the service's part.
class TestableWaxholmRenderer : public WaxholmVantorRenderer
{
public:
    using WaxholmVantorRenderer::WaxholmVantorRenderer;
    using WaxholmVantorRenderer::volumeBuffer;
};

// The standard-space demo atlas, and a working folder whose "Data" folder
// holds a resampling library of the test's choosing.
class WaxholmVantorRendererTest : public OverlayAtlasTest
{
protected:
    // The fixture makes working the current directory, and the program data folder then resolves
    // to its Data folder, as the first test checks.
    WaxholmVantorRendererTest() : OverlayAtlasTest({"--demo-atlas", "50000"}, "Demo Standard Space Brain")
    {
        fs::create_directory(working / "Data");
    }

    // Installs `library` as the program's resampling library.
    void InstallLibrary(const char* library)
    {
        // A symlink named ItkTransform.so points at the chosen build, so a test swaps libraries by
        // removing it and linking another.
        fs::create_symlink(library, working / "Data" / "ItkTransform.so");
    }

    void Create()
    {
        overlay.emplace(&*view, Space(), std::make_unique<ShownVolumesLayer>(&shown));
    }

    std::string ConstructionError()
    {
        return ThrownText<std::runtime_error>([this] { Create(); });
    }

    TemporaryFolder working;
    // Declared after working, so the folder exists before it becomes the current directory.
    ScopedWorkingDirectory inWorking{working.Path().string()};
    std::optional<TestableWaxholmRenderer> overlay;
};

}

TEST_F(WaxholmVantorRendererTest, ConstructionFailsWithoutAUsableLibraryOrTransforms)
{
    EXPECT_EQ(GetProgramDataDirectory(), (working / "Data").string() + "/");
    // The checks run from no library, through a file that is no library, a library lacking
    // functions and one that cannot make a resampler, to a good library with the transform file
    // missing.
    EXPECT_EQ(ConstructionError(), "Transform library not available.");

    working.Write("Data/ItkTransform.so", "not a library");
    EXPECT_EQ(ConstructionError(), "Transform library not available.");
    fs::remove(working / "Data" / "ItkTransform.so");

    InstallLibrary(CORVANE_TRANSFORM_LIBRARY_WITHOUT_RESAMPLE);
    EXPECT_EQ(ConstructionError(), "Transform library functions not available.");
    fs::remove(working / "Data" / "ItkTransform.so");

    InstallLibrary(CORVANE_TRANSFORM_LIBRARY_WITHOUT_RESAMPLER);
    EXPECT_EQ(ConstructionError(), "Could not create image resampler.");
    fs::remove(working / "Data" / "ItkTransform.so");

    InstallLibrary(CORVANE_TRANSFORM_LIBRARY);
    // The atlas copy serves every test of the program: the file comes back.
    const fs::path transform = Space()->GetDirectory() / "Transforms" / "AffineTransform.meta";
    const fs::path aside = working / "AffineTransform.meta";
    fs::copy_file(transform, aside);
    fs::remove(transform);
    EXPECT_EQ(ConstructionError(), "Could not create image resampler.");
    fs::copy_file(aside, transform);
}

// The seed mapping, the transform files and the library agree: a service
// volume lit only at the seed's grid voxel comes back lit at the seed.
TEST_F(WaxholmVantorRendererTest, AVolumeLitAtTheSeedsGridVoxelShowsAtTheSeed)
{
    InstallLibrary(CORVANE_TRANSFORM_LIBRARY);
    Create();
    const unsigned viewVoxel[3] = {28, 50, 30};
    // The centre of view voxel (28, 50, 30) in the 56 x 111 x 56 view, as fractions: (28 + 0.5) /
    // 56 on the first axis.
    const float point[3] = {(viewVoxel[0] + 0.5f) / 56, (viewVoxel[1] + 0.5f) / 111, (viewVoxel[2] + 0.5f) / 56};
    unsigned seed[3];
    ASSERT_TRUE(overlay->ComputeSeedVoxel(point, seed));
    for (unsigned value : seed)
        EXPECT_EQ(value % 200, 0u);
    // The seed is a grid index times 200, so dividing gives the voxel of the 67 x 41 x 58 service
    // grid, stored x fastest as (z x 41 + y) x 67 + x.
    const unsigned grid[3] = {seed[0] / 200, seed[1] / 200, seed[2] / 200};
    ASSERT_TRUE(grid[0] < 67 && grid[1] < 41 && grid[2] < 58);
    std::fill(overlay->volumeBuffer.begin(), overlay->volumeBuffer.end(), 0.0f);
    overlay->volumeBuffer[(grid[2] * 41 + grid[1]) * 67 + grid[0]] = 1.0f;

    overlay->UpdateVolume();
    ASSERT_EQ(shown.size(), 1u);
    const ShownVolume& volume = shown[0];
    EXPECT_EQ(volume.dimensions, (std::array<int, 3>{56, 111, 56}));
    EXPECT_EQ(volume.spacing, (std::array<float, 3>{200, 200, 200}));
    EXPECT_TRUE(volume.replace);
    EXPECT_FALSE(volume.colourMap);
    const std::size_t brightest =
        std::max_element(volume.values.begin(), volume.values.end()) - volume.values.begin();
    // Splits the brightest voxel's flat index back into x, y, z with x fastest over 56 x 111; it
    // must land within 3 voxels of the seed on each axis and above 0.2.
    const long at[3] = {long(brightest % 56), long(brightest / 56 % 111), long(brightest / (56 * 111))};
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_LE(std::labs(at[axis] - long(viewVoxel[axis])), 3) << axis;
    EXPECT_GT(volume.values[brightest], 0.2f);

    // Outside the brain and before any seed there is no grid position.
    const float corner[3] = {0.01f, 0.01f, 0.01f};
    const float unset[3] = {-1, -1, -1};
    EXPECT_FALSE(overlay->ComputeSeedVoxel(corner, seed));
    EXPECT_FALSE(overlay->ComputeSeedVoxel(unset, seed));
}

TEST_F(WaxholmVantorRendererTest, AFailedResamplingKeepsThePreviousVolume)
{
    InstallLibrary(CORVANE_TRANSFORM_LIBRARY_FAILING);
    Create();
    // With a library whose resampling fails, UpdateVolume hands nothing to the layer.
    overlay->UpdateVolume();
    EXPECT_TRUE(shown.empty());
}
