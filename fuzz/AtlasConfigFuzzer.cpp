#include "FuzzSupport.h"

#include "atlas/AtlasConfigReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* path = WriteInputFile(data, size);
    RunRejectingBadInput([&] { AtlasConfigReader reader(path); });
    return 0;
}
