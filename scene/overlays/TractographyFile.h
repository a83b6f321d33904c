#pragma once

#include <filesystem>

class AtlasSpace;

// The folder of per-seed tractography volumes that travels with a space:
// its "Tractography" folder.
std::filesystem::path TractographyFolder(const AtlasSpace& space);

// The volume of the seed voxel (i, j, k) in a tractography folder:
// "<folder>/<i>/scm_<i>_<j>_<k>.nii.gz", one subfolder per first index.
std::filesystem::path TractographyFile(const std::filesystem::path& folder, const unsigned voxel[3]);
