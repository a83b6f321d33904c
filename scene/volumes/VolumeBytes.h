#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class Image3d;

// An 8-bit copy of a volume of another voxel type, its values mapped
// linearly from min(0, smallest)..largest onto 0..255, so that 0 stays
// transparent. A volume of one value throughout becomes 0. NaN becomes 0.
std::unique_ptr<Image3d> ScaleVoxelsToBytes(const Image3d& volume);

// Each value x factor as a voxel byte: 0 at or below 0 and for NaN, 255 from
// 255 on, else truncated. With keepMaximum a byte is only ever raised. A
// data set's volume has a hundred million values: an AVX2 clone converts
// eight at a time where the processor has it.
void ConvertToVoxelBytes(const float* values, std::size_t count, float factor, bool keepMaximum,
                         std::uint8_t* bytes);
