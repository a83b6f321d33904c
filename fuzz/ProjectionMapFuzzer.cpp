#include "FuzzSupport.h"

#include "scene/overlays/ProjectionMapReader.h"

#include <climits>

// A projection-map service's answer, as the projection map reads it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > INT_MAX)
        return 0;
    const float spacing[3] = {25.0f, 100.0f, 0.5f};
    RunRejectingBadInput([&] { ReadProjectionMap(data, static_cast<int>(size), spacing); });
    return 0;
}
