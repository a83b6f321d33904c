#include "FuzzSupport.h"

#include "atlas/NiftiReader.h"
#include "core/MemoryStreamRef.h"

#include <array>
#include <vector>

// The input is the file, plain or gzip. A volume that the reader accepts
// fits in the input's own bytes, so the float buffer stays small, and every
// value lies between 0 and 4/3.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MemoryStreamRef stream(data, static_cast<std::int64_t>(size));
    RunRejectingBadInput([&] {
        NiftiReader reader(&stream);
        const std::array<int, 3>& dimensions = reader.GetDimensions();
        std::vector<float> floats(static_cast<std::size_t>(dimensions[0]) * dimensions[1] * dimensions[2]);
        reader.ReadLog2Volume(floats.data());
        for (float value : floats) {
            if (!(value >= 0.0f && value <= 4.0f / 3.0f + 1e-5f))
                __builtin_trap();
        }
    });
    return 0;
}
