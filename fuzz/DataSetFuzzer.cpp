#include "FixtureAtlases.h"
#include "FuzzSupport.h"

#include "atlas/Atlas.h"
#include "core/MemoryStreamRef.h"
#include "data/GeneExpression.h"

namespace {

void Load(GeneExpression& dataSet, const std::uint8_t* data, std::size_t size, bool volumesOnly)
{
    MemoryStreamRef stream(data, static_cast<std::int64_t>(size));
    RunRejectingBadInput([&] { dataSet.Load(stream, volumesOnly, nullptr); });
}

}

// A data-set file as a download delivers it: a gene or projection archive or
// the older single-file layout, matched against the fixture atlases by the
// project and space its metadata names. Then the thumbnail's read of the
// volumes alone, by a gene and by a projection entry of a search result.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UseFixtureAtlases();
    GeneExpression dataSet;
    Load(dataSet, data, size, false);
    for (const char* project : {"DEMO", "0378"}) {
        GeneExpression thumbnail("Shh", "Shh", project, 1, 0, -1);
        thumbnail.AddSpace(FixtureAtlas(project)->GetSpace(0));
        Load(thumbnail, data, size, true);
    }
    return 0;
}
