#include "../../scenelogic/overlays/SeedOverlayFixture.h"
#include "../TopDownView.h"

#include "atlas/AtlasSpace.h"
#include "atlas/BrainStructure.h"
#include "gl/GLIcosahedron.h"
#include "scene/overlays/ProjectionMapRenderer.h"
#include "support/OffscreenFramebuffer.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int MapSize = 64;

bool IsColour(std::uint32_t pixel, const BrainStructure& structure)
{
    return std::abs(int(pixel & 0xFF) - structure.red) <= 1 && std::abs(int((pixel >> 8) & 0xFF) - structure.green) <= 1
        && std::abs(int((pixel >> 16) & 0xFF) - structure.blue) <= 1;
}

class ProjectionMapDrawingTest : public SeedOverlayTest
{
protected:
    void SetUp() override { Open({"--demo-atlas", "378", "--service-base", "http://127.0.0.1:9/base"}, "P56"); }

    // Looks down z at the voxel (x, y), a sixteenth of a voxel a pixel,
    // without lighting, and draws the map.
    std::vector<std::uint32_t> DrawAround(ProjectionMapRenderer& map, float x, float y)
    {
        LookDownZ(x, y, 2);
        map.Render();
        return framebuffer.ReadPixels();
    }

    // Across the tube, which is thinner than the smallest glyph.
    static int MiddleColumnHeightInColour(const std::vector<std::uint32_t>& pixels, const BrainStructure& structure)
    {
        int height = 0;
        for (int row = 0; row < MapSize; ++row)
            height += IsColour(pixels[row * MapSize + MapSize / 2], structure) ? 1 : 0;
        return height;
    }

    OffscreenFramebuffer framebuffer{MapSize, MapSize};
};

TEST_F(ProjectionMapDrawingTest, EachSiteIsAGlyphInItsStructuresColourSizedByItsDensity)
{
    ProjectionMapRenderer map(scene.get());
    const float* spacing = space->GetViewVolumeSpacing();
    auto coord = [&](float x, float y, float z) {
        return "{\"coord\":[" + std::to_string(std::lround(x * spacing[0])) + "," +
               std::to_string(std::lround(y * spacing[1])) + "," + std::to_string(std::lround(z * spacing[2])) + "]}";
    };
    // Two sites in the middle of the brain, a small and a capped glyph, and
    // an experiment without a path.
    const std::string reply = "{\"msg\":[{\"id\":1,\"density\":0.02,\"path\":[" + coord(10, 10, 14) + "," +
                              coord(16, 10, 14) + "]},{\"id\":2,\"density\":3,\"path\":[" + coord(10, 4, 14) + "," +
                              coord(16, 4, 14) + "]},{\"id\":3}]}";
    map.ParseProjectionMap(reinterpret_cast<const unsigned char*>(reply.data()), static_cast<int>(reply.size()));
    ASSERT_EQ(map.GetPaths().size(), 3u);
    const ProjectionPath& small = map.GetPaths().front();
    const ProjectionPath& large = *std::next(map.GetPaths().begin());
    ASSERT_NE(small.injectionStructure, nullptr);
    ASSERT_NE(large.injectionStructure, nullptr);

    float reach = 0;
    for (const GLIcosahedron::Vertex& vertex : GLIcosahedron::Vertices())
        reach = std::max(reach, vertex[1]);
    // Radius 0.2 and 0.8 voxels at 16 pixels a voxel.
    const auto aroundSmall = DrawAround(map, 16, 10);
    EXPECT_TRUE(IsColour(aroundSmall[MapSize * (MapSize / 2) + MapSize / 2], *small.injectionStructure));
    EXPECT_NEAR(MiddleColumnHeightInColour(aroundSmall, *small.injectionStructure), 2 * 0.2f * 16 * reach, 1.5);
    const auto aroundLarge = DrawAround(map, 16, 4);
    EXPECT_TRUE(IsColour(aroundLarge[MapSize * (MapSize / 2) + MapSize / 2], *large.injectionStructure));
    EXPECT_NEAR(MiddleColumnHeightInColour(aroundLarge, *large.injectionStructure), 2 * 0.8f * 16 * reach, 1.5);

    // The tube runs from the seed end, lit or not, toward the site.
    const auto alongTube = DrawAround(map, 13, 10);
    EXPECT_NE(alongTube[MapSize * (MapSize / 2) + MapSize / 2], 0xFF000000u) << "the tube passes through the middle";
}

}
