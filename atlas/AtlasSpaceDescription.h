#pragma once

#include <array>
#include <string>

// A 4x4 matrix as 16 floats in the order they stand in the file.
inline constexpr std::array<float, 16> kIdentityMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// One coordinate space as the atlas description gives it: the view volume in
// which the program draws and samples, and the full-resolution tissue volume.
// Sizes and spacings are width, height, depth; offsets, origin and mesh
// resolution x, y, z.
struct AtlasSpaceDescription
{
    std::string spaceName;
    int spaceId = 0;
    bool invert = false;
    std::array<int, 3> viewSize{};
    std::array<int, 3> tissueSize{};
    std::array<int, 3> tissueOrigin{};
    std::array<float, 3> viewPixelSpacing{};
    std::array<float, 3> tissuePixelSpacing{};
    std::array<float, 3> viewOffset{};
    std::array<float, 3> tissueOffset{};
    std::array<float, 3> meshResolution{};
    std::array<float, 16> transform = kIdentityMatrix;
    std::array<float, 16> mniTransform = kIdentityMatrix;
};
