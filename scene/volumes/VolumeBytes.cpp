/*
 * Converts voxel values to the 8-bit form that the volume texture holds. ScaleVoxelsToBytes
 * rescales a whole unsigned short or float volume by its own range. ConvertToVoxelBytes multiplies
 * floats by a factor and can keep the larger of the old and new byte. Both end in ToVoxelByte's
 * clamp and truncation.
 */
#include "scene/volumes/VolumeBytes.h"

#include "atlas/Image3d.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace {

// Written as the maximum and minimum that vector instructions take as they
// stand.
[[gnu::always_inline]] inline std::uint8_t ToVoxelByte(float value)
{
    // NaN fails the comparison and becomes 0. Examples: -2 gives 0, 3.7 gives 3, and 300 gives
    // 255.
    float floor = value > 0.0f ? value : 0.0f;
    return static_cast<std::uint8_t>(255.0f < floor ? 255.0f : floor);
}

// Inlined into each instruction set's copy below, so that each vectorises
// the loop with its own instructions.
[[gnu::always_inline]] inline void ConvertLoop(const float* values, std::size_t count, float factor,
                                               bool keepMaximum, std::uint8_t* bytes)
{
    // The choice is made once outside the loops, so each loop body has no branch.
    if (keepMaximum)
    {
        for (std::size_t i = 0; i < count; ++i)
            bytes[i] = std::max(bytes[i], ToVoxelByte(values[i] * factor));
    }
    else
    {
        for (std::size_t i = 0; i < count; ++i)
            bytes[i] = ToVoxelByte(values[i] * factor);
    }
}

[[gnu::target("avx2")]] void ConvertWithAvx2(const float* values, std::size_t count, float factor, bool keepMaximum,
                                             std::uint8_t* bytes)
{
    ConvertLoop(values, count, factor, keepMaximum, bytes);
}

void ConvertPlainly(const float* values, std::size_t count, float factor, bool keepMaximum, std::uint8_t* bytes)
{
    ConvertLoop(values, count, factor, keepMaximum, bytes);
}

template <typename T>
void ScaleInto(const T* values, std::size_t count, std::uint8_t* bytes)
{
    // Both bounds start at 0, so 0 always falls inside the range. Example: unsigned short values
    // from 100 to 1100 give range 1100 and scale 255/1100; 1100 maps to 255 and 100 maps to 23.
    float lowest = 0.0f;
    float highest = 0.0f;
    for (std::size_t i = 0; i < count; ++i)
    {
        auto value = static_cast<float>(values[i]);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    float range = highest - lowest;
    float scale = range > 0.0f ? 255.0f / range : 0.0f;
    for (std::size_t i = 0; i < count; ++i)
    {
        bytes[i] = ToVoxelByte((static_cast<float>(values[i]) - lowest) * scale);
    }
}

}

std::unique_ptr<Image3d> ScaleVoxelsToBytes(const Image3d& volume)
{
    std::unique_ptr<Image3d> bytes = Image3d::Create(typeid(unsigned char));
    bytes->Resize(volume.GetDimensions(), volume.GetSpacing());
    // Taking the smaller count keeps every read and write inside both buffers.
    std::size_t count = std::min(volume.GetVoxelCount(), bytes->GetVoxelCount());
    auto* out = static_cast<std::uint8_t*>(bytes->Data());
    if (volume.PixelType() == typeid(unsigned short))
        ScaleInto(static_cast<const unsigned short*>(volume.ConstData()), count, out);
    else if (volume.PixelType() == typeid(float))
        ScaleInto(static_cast<const float*>(volume.ConstData()), count, out);
    else
        throw std::runtime_error("Pixel type not supported");
    return bytes;
}

void ConvertToVoxelBytes(const float* values, std::size_t count, float factor, bool keepMaximum, std::uint8_t* bytes)
{
    // The processor is checked once, on the first call, and the choice is kept for the life of the
    // process.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    (avx2 ? ConvertWithAvx2 : ConvertPlainly)(values, count, factor, keepMaximum, bytes);
}
