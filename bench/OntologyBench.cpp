#include "atlas/BrainOntology.h"
#include "atlas/OntologyLines.h"

#include "BenchSupport.h"
#include "HeapCounter.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A structure tree: each structure's parent (-1 for structure 0, the root),
// and the order in which the file lists the structures.
struct TreeShape
{
    const char* name;
    std::vector<int> parents;
    std::vector<int> fileOrder;
};

// Five levels (1, 10, 100, 1000 and the rest at the bottom) of 10,000
// structures, listed depth first like the atlases' own files.
TreeShape FiveLevelTree()
{
    constexpr int kStructureCount = 10000;
    constexpr int kChildrenPerStructure = 10;
    TreeShape shape{"tree_10000", {-1}, {}};
    std::vector<std::vector<int>> children(kStructureCount);
    for (int next = 0; static_cast<int>(shape.parents.size()) < kStructureCount; ++next) {
        for (int k = 0; k < kChildrenPerStructure && static_cast<int>(shape.parents.size()) < kStructureCount; ++k) {
            children[static_cast<std::size_t>(next)].push_back(static_cast<int>(shape.parents.size()));
            shape.parents.push_back(next);
        }
    }
    std::vector<int> pending = {0};
    while (!pending.empty()) {
        int node = pending.back();
        pending.pop_back();
        shape.fileOrder.push_back(node);
        const std::vector<int>& below = children[static_cast<std::size_t>(node)];
        pending.insert(pending.end(), below.rbegin(), below.rend());
    }
    return shape;
}

// The largest ontology a file may hold, as one parent chain or as one root
// with every other structure below it, listed root first.
TreeShape LargestOntology(const char* name, bool chain)
{
    constexpr int kStructureCount = static_cast<int>(kMaxOntologyDataLines);
    TreeShape shape{name, {-1}, {0}};
    for (int node = 1; node < kStructureCount; ++node) {
        shape.parents.push_back(chain ? node - 1 : 0);
        shape.fileOrder.push_back(node);
    }
    return shape;
}

// An ontology with a header and numeric parents; every parent has a smaller
// number than its children.
std::string WriteOntology(const TreeShape& shape)
{
    std::vector<int> depths(shape.parents.size(), 0);
    for (std::size_t node = 1; node < shape.parents.size(); ++node)
        depths[node] = depths[static_cast<std::size_t>(shape.parents[node])] + 1;

    std::string path = (std::filesystem::temp_directory_path() /
                        ("ontology_bench_" + std::to_string(getpid()) + "_" + shape.name + ".csv")).string();
    std::ofstream file(path, std::ios::binary);
    file << "id,name,abbreviation,parent,red,green,blue,database_id,order,level,mesh_name\n";
    int order = 0;
    for (int node : shape.fileOrder) {
        std::size_t n = static_cast<std::size_t>(node);
        int parent = shape.parents[n];
        std::string name = parent < 0 ? "Brain" : "Structure " + std::to_string(node);
        file << node + 1 << ",\"" << name << ", part " << node % 7 << "\",S" << node << ','
             << (parent < 0 ? 0 : parent + 5000) << ',' << node % 256 << ',' << (node * 7) % 256 << ','
             << (node * 13) % 256 << ',' << node + 5000 << ',' << order++ << ',' << depths[n] << ",mesh_" << node
             << "\r\n";
    }
    return path;
}

// Peak heap above what was live before, over every timed load, and apart
// from it the records, which live on a mapping of their own that the heap
// counter does not see.
void LoadOntology(benchmark::State& state, const std::string& path)
{
    BrainOntology warmUp(path.c_str(), true, true, true);
    benchmark::DoNotOptimize(warmUp.GetStructureCount());
    double recordBytes = static_cast<double>(warmUp.GetStructureCount()) * sizeof(BrainStructure);
    long long peakAboveStart = 0;
    for (auto _ : state) {
        long long start = heap::StartPeak();
        BrainOntology ontology(path.c_str(), true, true, true);
        benchmark::DoNotOptimize(ontology.GetStructureCount());
        peakAboveStart = std::max(peakAboveStart, heap::peakBytes.load() - start);
    }
    state.counters["peak_heap_MB"] = static_cast<double>(peakAboveStart) / (1024.0 * 1024.0);
    state.counters["records_MB"] = recordBytes / (1024.0 * 1024.0);
}

// The floor of a load: reading the file into lines, which every load does
// first.
void ReadLines(benchmark::State& state, const std::string& path)
{
    benchmark::DoNotOptimize(ReadOntologyLines(path.c_str(), true).dataLines.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadOntologyLines(path.c_str(), true).dataLines.size());
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const TreeShape shapes[] = {FiveLevelTree(), LargestOntology("chain_65535", true),
                                LargestOntology("flat_65535", false)};
    std::vector<std::string> paths;
    for (const TreeShape& shape : shapes) {
        paths.push_back(WriteOntology(shape));
        const std::string& path = paths.back();
        benchmark::RegisterBenchmark((std::string("Load/") + shape.name).c_str(), LoadOntology, path)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("ReadLines/") + shape.name).c_str(), ReadLines, path)
            ->Unit(benchmark::kMillisecond);
    }

    bench::TimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    for (const std::string& path : paths)
        std::filesystem::remove(path);

    std::printf("\nRatios (1 is as fast as reading the file into lines):\n");
    for (const TreeShape& shape : shapes) {
        bench::PrintRatio(std::string("load / read lines, ") + shape.name,
                          recorder.Seconds(std::string("Load/") + shape.name),
                          recorder.Seconds(std::string("ReadLines/") + shape.name));
    }
    return 0;
}
