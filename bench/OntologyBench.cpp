#include "atlas/BrainOntology.h"

#include "HeapCounter.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>


namespace {

constexpr int kStructureCount = 10000;
constexpr int kChildrenPerStructure = 10;

// A five-level tree (1, 10, 100, 1000 and the rest at the bottom), written
// depth first as an ontology with a header and numeric parents.
std::string WriteOntology()
{
    std::vector<int> parents = {-1};
    std::vector<int> depths = {0};
    std::vector<std::vector<int>> children(kStructureCount);
    for (int next = 0; static_cast<int>(parents.size()) < kStructureCount; ++next) {
        for (int k = 0; k < kChildrenPerStructure && static_cast<int>(parents.size()) < kStructureCount; ++k) {
            children[static_cast<std::size_t>(next)].push_back(static_cast<int>(parents.size()));
            parents.push_back(next);
            depths.push_back(depths[static_cast<std::size_t>(next)] + 1);
        }
    }

    std::string path = (std::filesystem::temp_directory_path() /
                        ("ontology_bench_" + std::to_string(getpid()) + ".csv")).string();
    std::ofstream file(path, std::ios::binary);
    file << "id,name,abbreviation,parent,red,green,blue,database_id,order,level,mesh_name\n";
    std::vector<int> pending = {0};
    int order = 0;
    while (!pending.empty()) {
        int node = pending.back();
        pending.pop_back();
        std::size_t n = static_cast<std::size_t>(node);
        std::string name = parents[n] < 0 ? "Brain" : "Structure " + std::to_string(node);
        file << node + 1 << ",\"" << name << ", part " << node % 7 << "\",S" << node << ','
             << (parents[n] < 0 ? 0 : parents[n] + 5000) << ',' << node % 256 << ',' << (node * 7) % 256 << ','
             << (node * 13) % 256 << ',' << node + 5000 << ',' << order++ << ',' << depths[n] << ",mesh_" << node
             << "\r\n";
        for (auto child = children[n].rbegin(); child != children[n].rend(); ++child)
            pending.push_back(*child);
    }
    return path;
}

void LoadOntology(benchmark::State& state)
{
    std::string path = WriteOntology();
    long long peakAboveStart = 0;
    for (auto _ : state) {
        long long start = heap::StartPeak();
        BrainOntology ontology(path.c_str(), true, true, true);
        benchmark::DoNotOptimize(ontology.GetStructureCount());
        peakAboveStart = std::max(peakAboveStart, heap::peakBytes.load() - start);
    }
    state.counters["peak_heap_MB"] = static_cast<double>(peakAboveStart) / (1024.0 * 1024.0);
    std::filesystem::remove(path);
}

}

BENCHMARK(LoadOntology)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
