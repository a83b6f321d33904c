#include "FixtureAtlases.h"
#include "FuzzSupport.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "core/MemoryStreamRef.h"
#include "data/GeneExpression.h"

#include <vector>

namespace {

// The groups of a loaded data set point into its table, each at points of
// its own structure; the viewer follows those pointers without checks.
void CheckGroups(GeneExpression& dataSet)
{
    AtlasSpace* space = dataSet.GetSpace(0);
    std::vector<Expressor>* table = space ? dataSet.GetExpressors(space) : nullptr;
    std::vector<ExpressorGroup>* groups = space ? dataSet.GetExpressorGroups(space) : nullptr;
    if (!table || !groups)
        return;
    for (const ExpressorGroup& group : *groups) {
        for (const Expressor* point : group.expressors) {
            if (point < table->data() || point >= table->data() + table->size() || point->structure != group.structure)
                __builtin_trap();
        }
    }
}

void Load(GeneExpression& dataSet, const std::uint8_t* data, std::size_t size, bool volumesOnly)
{
    MemoryStreamRef stream(data, static_cast<std::int64_t>(size));
    RunRejectingBadInput([&] {
        dataSet.Load(stream, volumesOnly, nullptr);
        CheckGroups(dataSet);
    });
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
