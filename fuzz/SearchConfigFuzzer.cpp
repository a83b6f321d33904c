#include "FixtureAtlases.h"
#include "FuzzSupport.h"

#include "atlas/SearchConfig.h"
#include "atlas/SearchConfigReader.h"

// Domains name structures of the demo atlas's ontology; each input is read
// into a configuration freshly made from that atlas.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Atlas* atlas = FixtureAtlas("DEMO");
    const char* path = WriteInputFile(data, size);
    RunRejectingBadInput([&] {
        SearchConfig config(atlas);
        SearchConfigReader reader(path, &config);
    });
    return 0;
}
