#include "FuzzSupport.h"

#include "scene/overlays/CorrelationArchive.h"

#include <climits>
#include <vector>

// A correlation service's answer, as the seed overlay reads it for a grid of
// 4 x 3 x 2 voxels.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > INT_MAX)
        return 0;
    constexpr std::size_t kVolumeBytes = 4 * 3 * 2 * sizeof(float);
    std::vector<unsigned char> volume(kVolumeBytes);
    RunRejectingBadInput([&] { ReadCorrelationArchive(data, static_cast<int>(size), volume.data(), volume.size()); });
    return 0;
}
