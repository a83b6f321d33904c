#include "FixtureAtlases.h"
#include "FuzzSupport.h"

#include "core/MemoryStreamRef.h"
#include "data/GeneExpression.h"

// A data-set file as a download delivers it: a gene or projection archive or
// the older single-file layout, matched against the fixture atlases by the
// project and space its metadata names.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UseFixtureAtlases();
    MemoryStreamRef stream(data, static_cast<std::int64_t>(size));
    GeneExpression dataSet;
    RunRejectingBadInput([&] { dataSet.Load(stream, false, nullptr); });
    return 0;
}
