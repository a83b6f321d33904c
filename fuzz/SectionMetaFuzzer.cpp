#include "FuzzSupport.h"

#include "atlas/AdultMouseMetaReader.h"
#include "atlas/DevMouseMetaReader.h"

#include <climits>

// Both kinds of document read from memory, as data-set archives hold them,
// and the series reader once more from a file, as an atlas space keeps it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > INT_MAX)
        return 0;
    const char* text = reinterpret_cast<const char*>(data);
    int length = static_cast<int>(size);
    RunRejectingBadInput([&] { AdultMouseMetaReader reader(text, length); });
    RunRejectingBadInput([&] { DevMouseMetaReader reader(text, length); });
    const char* path = WriteInputFile(data, size);
    RunRejectingBadInput([&] { DevMouseMetaReader reader(path); });
    return 0;
}
