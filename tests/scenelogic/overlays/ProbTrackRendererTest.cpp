/*
 * Tests the probabilistic tractography overlay on a demo atlas that holds one volume per seed of a
 * lattice. Request sets the model's seed and then asks the overlay for it. Each file read
 * successfully arrives as one entry in shown and costs one redraw. Missing, bad or wrongly sized
 * files, and points that miss the lattice, add nothing.
 */
#include "OverlayAtlasFixture.h"

#include "atlas/AtlasSpace.h"
#include "scene/overlays/ProbTrackRenderer.h"
#include "scene/overlays/TractographyFile.h"
#include "support/SharedFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

namespace fs = std::filesystem;

namespace {

// The tractography demo atlas, with its lattice of per-seed volumes, and the
// overlay of its one space.
class ProbTrackRendererTest : public OverlayAtlasTest
{
protected:
    ProbTrackRendererTest()
        : OverlayAtlasTest({"--demo-atlas", "35100", "--tractography"}, "Demo Tractography Brain")
    {
        overlay.emplace(&*view, std::make_unique<ShownVolumesLayer>(&shown));
        folder = TractographyFolder(*Space());
    }

    // The model's seed space has to be set first; without it RequestSeed reads nothing, as the
    // last test shows.
    void Request(float x, float y, float z)
    {
        const float point[3] = {x, y, z};
        model->SetSeed(point, Space(), false);
        overlay->RequestSeed(point);
    }

    std::optional<ProbTrackRenderer> overlay;
    fs::path folder;
};

}

TEST_F(ProbTrackRendererTest, TheCentreSeedReadsItsFileInTheSubfolderOfItsFirstIndex)
{
    const float centre[3] = {0.5f, 0.5f, 0.5f};
    unsigned seed[3];
    // The seed comes back in volume units: 0.5 of 128, 128 and 68 voxels of 1000 gives 64000,
    // 64000 and 34000.
    ASSERT_TRUE(overlay->ComputeSeedVoxel(centre, seed));
    EXPECT_EQ(seed[0], 64000u);
    EXPECT_EQ(seed[1], 64000u);
    EXPECT_EQ(seed[2], 34000u);
    const unsigned voxel[3] = {64, 64, 34};
    // The subfolder is named after the first index, 64.
    EXPECT_EQ(TractographyFile(folder, voxel), folder / "64" / "scm_64_64_34.nii.gz");
    EXPECT_EQ(folder, Space()->GetDirectory() / "Tractography");

    Request(0.5f, 0.5f, 0.5f);
    ASSERT_EQ(shown.size(), 1u);
    const ShownVolume& volume = shown[0];
    EXPECT_EQ(volume.dimensions, (std::array<int, 3>{128, 128, 68}));
    EXPECT_EQ(volume.spacing, (std::array<float, 3>{1000, 1000, 1000}));
    EXPECT_EQ(volume.displayScale, 1.0f);
    EXPECT_TRUE(volume.replace);
    EXPECT_FALSE(volume.colourMap);
    // All 10000 fibres pass the seed voxel, the most of any voxel: log2 over
    // three quarters of the largest log2.
    EXPECT_FLOAT_EQ(volume.values[(34 * 128 + 64) * 128 + 64], 4.0f / 3.0f);
    EXPECT_EQ(volume.values[0], 0.0f);
    // One file read gives one redraw.
    EXPECT_EQ(renderer.redraws, 1);
}

TEST_F(ProbTrackRendererTest, TheSameSeedTwiceReadsTheFileTwice)
{
    Request(0.5f, 0.5f, 0.5f);
    Request(0.5f, 0.5f, 0.5f);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(overlay->GetSeed()[0], 0u);
}

// Missing, unreadable, malformed and wrong-sized files leave the volume
// shown before.
TEST_F(ProbTrackRendererTest, MissingAndBadFilesLeaveThePreviousVolume)
{
    Request(0.5f, 0.5f, 0.5f);
    ASSERT_EQ(shown.size(), 1u);
    const fs::path nifti = SharedFixtureFolder("nifti_volumes.py", {"{out}"});
    const fs::path wrongSize = folder / "32" / "scm_32_32_17.nii.gz";
    // A readable NIfTI volume of the wrong size, 5 x 4 x 3, takes the place of the file for seed
    // (32, 32, 17).
    fs::copy_file(nifti / "volume.nii.gz", wrongSize, fs::copy_options::overwrite_existing);
    std::ofstream(folder / "96" / "scm_96_96_51.nii.gz", std::ios::trunc) << "not a volume";
    fs::remove(folder / "64" / "scm_64_32_17.nii.gz");
    fs::remove(folder / "64" / "scm_64_96_17.nii.gz");
    // A folder bearing the file's name, so the path exists but cannot be read as a volume.
    fs::create_directory(folder / "64" / "scm_64_96_17.nii.gz");

    const float points[][3] = {
        {0.1f, 0.1f, 0.1f},                 // between the lattice's seeds
        {32.5f / 128, 32.5f / 128, 17.5f / 68}, // 5 x 4 x 3 voxels
        {96.5f / 128, 96.5f / 128, 51.5f / 68}, // not NIfTI
        {64.5f / 128, 32.5f / 128, 17.5f / 68}, // removed
        {64.5f / 128, 96.5f / 128, 17.5f / 68}, // a folder
        {-1.0f, -1.0f, -1.0f},              // no seed
    };
    for (const auto& point : points) {
        Request(point[0], point[1], point[2]);
        EXPECT_EQ(shown.size(), 1u) << point[0] << " " << point[1] << " " << point[2];
    }
    // None of the failed reads triggers a redraw.
    EXPECT_EQ(renderer.redraws, 1);
}

TEST_F(ProbTrackRendererTest, WithoutASeedSpaceNothingIsRead)
{
    const float centre[3] = {0.5f, 0.5f, 0.5f};
    overlay->RequestSeed(centre);
    // No seed was set on the model, so nothing is shown.
    EXPECT_TRUE(shown.empty());
}
