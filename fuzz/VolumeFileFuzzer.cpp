#include "FuzzSupport.h"

#include "atlas/Image3d.h"
#include "scene/volumes/VolumeRenderer.h"

#include <cstring>

// An input is a four-byte prefix and the file: the prefix gives the
// dimensions (1 to 16 voxels each, or a huge first side when bit 3 of the
// fourth byte is set), whether the file holds floats (bit 0) and the scale
// (bits 4 to 7, in quarters). The volume renderer reads the file into its own
// volume, which must keep its last good content when a read fails.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    unsigned dims[3] = {1u + data[0] % 16u, 1u + data[1] % 16u, 1u + data[2] % 16u};
    if (data[3] & 8)
        dims[0] = 0xFFFFFFF0u;
    const float spacing[3] = {25.0f, 25.0f, 25.0f};
    bool floatData = (data[3] & 1) != 0;
    float scale = static_cast<float>(data[3] >> 4) / 4.0f;
    const char* path = WriteInputFile(data + 4, size - 4);

    VolumeRenderer renderer(nullptr);
    const float previous[1] = {0.5f};
    const int one[3] = {1, 1, 1};
    renderer.SetVolume(previous, one, spacing, 1.0f, true, false);
    bool loaded = false;
    RunRejectingBadInput([&] {
        renderer.LoadVolumeFile(path, dims, spacing, floatData, scale);
        loaded = true;
    });
    const Image3d& volume = renderer.GetOwnVolume();
    std::size_t expected = loaded ? std::size_t{dims[0]} * dims[1] * dims[2] : 1;
    if (volume.GetVoxelCount() != expected || renderer.GetCurrentVolume() != &volume)
        __builtin_trap();
    if (!loaded && *static_cast<const std::uint8_t*>(volume.ConstData()) != 127)
        __builtin_trap();
    return 0;
}
