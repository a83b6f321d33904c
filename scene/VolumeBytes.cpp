/*
 * Builds an unsigned-char volume with the same dimensions and spacing as the input and fills it by
 * a linear map of each voxel value. It accepts unsigned short and float input only.
 */
#include "scene/VolumeBytes.h"

#include "atlas/Image3d.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace {

template <typename T>
void ScaleInto(const T* values, std::size_t count, std::uint8_t* bytes)
{
    // Starting both bounds at 0 keeps 0 inside the range. Values 100..500 map with a scale of
    // 0.51, so 250 becomes 127.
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
        float scaled = (static_cast<float>(values[i]) - lowest) * scale;
        // Written so that NaN falls to 0.
        bytes[i] = static_cast<std::uint8_t>(scaled > 0.0f ? std::min(scaled, 255.0f) : 0.0f);
    }
}

}

std::unique_ptr<Image3d> ScaleVoxelsToBytes(const Image3d& volume)
{
    std::unique_ptr<Image3d> bytes = Image3d::Create(typeid(unsigned char));
    bytes->Resize(volume.GetDimensions(), volume.GetSpacing());
    // Taking the smaller count keeps both buffers in bounds if the sizes differ.
    std::size_t count = std::min(volume.GetVoxelCount(), bytes->GetVoxelCount());
    auto* out = static_cast<std::uint8_t*>(bytes->Data());
    // Any other pixel type throws, and the byte volume already allocated is freed with its
    // unique_ptr.
    if (volume.PixelType() == typeid(unsigned short))
        ScaleInto(static_cast<const unsigned short*>(volume.ConstData()), count, out);
    else if (volume.PixelType() == typeid(float))
        ScaleInto(static_cast<const float*>(volume.ConstData()), count, out);
    else
        throw std::runtime_error("Pixel type not supported");
    return bytes;
}
