#include "FuzzSupport.h"

#include "data/RelationGraph.h"

#include <cmath>

// Reads a relation file and lays the graph out. Whatever the weights, every
// node must end at a position that is a number.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* path = WriteInputFile(data, size);
    RunRejectingBadInput([&] {
        GeneRelation::RelationGraph graph;
        graph.ImportFile(path);
        for (auto it = graph.Begin(); it != graph.End(); ++it) {
            const float* position = it->second->GetPosition();
            if (std::isnan(position[0]) || std::isnan(position[1]))
                __builtin_trap();
        }
    });
    return 0;
}
