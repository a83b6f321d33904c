#include "FuzzSupport.h"

#include "atlas/Image3d.h"

#include <memory>
#include <typeinfo>

// An input is a four-byte prefix and the file: the prefix gives the
// dimensions (1 to 16 voxels each), the voxel type and whether the volume is
// inverted on reading.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const unsigned dims[3] = {1u + data[0] % 16u, 1u + data[1] % 16u, 1u + data[2] % 16u};
    const float spacing[3] = {25.0f, 25.0f, 25.0f};
    const std::type_info* types[3] = {&typeid(unsigned char), &typeid(unsigned short), &typeid(float)};
    std::unique_ptr<Image3d> volume = Image3d::Create(*types[data[3] % 3]);
    bool invert = (data[3] & 4) != 0;
    const char* path = WriteInputFile(data + 4, size - 4);
    if (volume->ReadRaw(path, dims, spacing, invert, nullptr)
        && volume->GetVoxelCount() != std::size_t{dims[0]} * dims[1] * dims[2])
        __builtin_trap();
    return 0;
}
