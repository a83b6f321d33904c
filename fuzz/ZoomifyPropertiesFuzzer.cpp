#include "FuzzSupport.h"

#include "scene/tiles/ZoomifyImageProperties.h"

#include <climits>

// An image server's properties document, as the info fetcher reads it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > INT_MAX)
        return 0;
    RunRejectingBadInput([&] {
        ZoomifyImageProperties properties;
        properties.Parse(data, static_cast<int>(size));
    });
    return 0;
}
