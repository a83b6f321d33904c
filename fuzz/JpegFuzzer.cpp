#include "FuzzSupport.h"

#include "core/ImageBuffer.h"
#include "core/JpegCodec.h"

#include <climits>
#include <cstdio>
#include <vector>

// Both decoders: the one for images in memory, and, for images it reads as
// grey, the one for volume slices read from an open file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > INT_MAX)
        return 0;
    ImageBuffer image;
    bool decoded = false;
    RunRejectingBadInput([&] { decoded = DecodeJpegImage(data, static_cast<int>(size), &image); });
    if (!decoded || image.width <= 0 || image.height <= 0)
        return 0;

    FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!file)
        return 0;
    std::vector<unsigned char> grey(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    RunRejectingBadInput([&] { ReadGrayJpegFile(file, grey.data(), image.width, image.height); });
    std::fclose(file);
    return 0;
}
