/*
 * Builds the paths of the per-seed tractography files under a space's directory.
 */
#include "scene/overlays/TractographyFile.h"

#include "atlas/AtlasSpace.h"

#include <string>

std::filesystem::path TractographyFolder(const AtlasSpace& space)
{
    return space.GetDirectory() / "Tractography";
}

std::filesystem::path TractographyFile(const std::filesystem::path& folder, const unsigned voxel[3])
{
    const std::string i = std::to_string(voxel[0]);
    // Voxel (3, 10, 7) gives "3/scm_3_10_7.nii.gz" under the folder.
    return folder / i / ("scm_" + i + "_" + std::to_string(voxel[1]) + "_" + std::to_string(voxel[2]) + ".nii.gz");
}
