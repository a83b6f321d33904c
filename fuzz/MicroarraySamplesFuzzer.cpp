#include "FuzzSupport.h"

#include "data/MicroarraySamplesReader.h"

#include <algorithm>
#include <string>

namespace {

struct Outcome
{
    std::string failure;
    std::size_t probes = 0;
    std::size_t samples = 0;
};

// Feeds the answer in chunks of `chunk` bytes, then ends it; checks that an
// accepted answer gives every kept probe a whole block in every space.
Outcome Read(const std::uint8_t* data, std::size_t size, std::size_t chunk)
{
    MicroarraySamplesReader reader({1, 2, 3});
    for (std::size_t at = 0; at < size; at += chunk) {
        if (!reader.Feed(data + at, static_cast<int>(std::min(chunk, size - at)), false))
            break;
    }
    reader.Feed(nullptr, 0, true);
    Outcome outcome{reader.GetFailure(), reader.GetProbes().size(), reader.GetDonorIds().size()};
    if (!outcome.failure.empty())
        return outcome;
    for (int donor : reader.GetDonorIds()) {
        const MicroarraySpaceSamples* samples = reader.FindSpaceSamples(donor);
        if (!samples || donor == 0)
            __builtin_trap();
        std::size_t count = samples->points->GetPoints().size();
        for (const MicroarrayProbe& probe : reader.GetProbes()) {
            if (probe.id == 0 || probe.levelBlock < 0
                || (static_cast<std::size_t>(probe.levelBlock) + 1) * count > samples->values.size())
                __builtin_trap();
        }
    }
    return outcome;
}

}

// The first byte chooses the chunk size; the rest is the answer. Split or
// whole, it must be read the same way.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t chunk = 1 + data[0] % 16;
    Outcome whole = Read(data + 1, size - 1, size);
    Outcome split = Read(data + 1, size - 1, chunk);
    if (whole.failure != split.failure || whole.probes != split.probes || whole.samples != split.samples)
        __builtin_trap();
    return 0;
}
