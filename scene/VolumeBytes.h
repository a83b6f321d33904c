#pragma once

#include <memory>

class Image3d;

// An 8-bit copy of a volume of another voxel type, its values mapped
// linearly from min(0, smallest)..largest onto 0..255, so that 0 stays
// transparent. A volume of one value throughout becomes 0. NaN becomes 0.
std::unique_ptr<Image3d> ScaleVoxelsToBytes(const Image3d& volume);
