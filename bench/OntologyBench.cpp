#include "atlas/BrainOntology.h"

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

// Peak memory is the high-water mark of live heap bytes during one load above
// those live before it, from counting every allocation that goes through
// operator new (malloc_usable_size of each block, so the figure includes the
// allocator's rounding). The process's maximum resident size would also count
// the benchmark's own earlier runs.
namespace {

std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

void* CountedAllocate(std::size_t size)
{
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    long long live = liveBytes += static_cast<long long>(malloc_usable_size(block));
    long long peak = peakBytes.load();
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
    return block;
}

void CountedFree(void* block)
{
    if (!block)
        return;
    liveBytes -= static_cast<long long>(malloc_usable_size(block));
    std::free(block);
}

}

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void operator delete(void* block) noexcept { CountedFree(block); }
void operator delete[](void* block) noexcept { CountedFree(block); }
void operator delete(void* block, std::size_t) noexcept { CountedFree(block); }
void operator delete[](void* block, std::size_t) noexcept { CountedFree(block); }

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
        long long start = liveBytes.load();
        peakBytes = start;
        BrainOntology ontology(path.c_str(), true, true, true);
        benchmark::DoNotOptimize(ontology.GetStructureCount());
        peakAboveStart = std::max(peakAboveStart, peakBytes.load() - start);
    }
    state.counters["peak_heap_MB"] = static_cast<double>(peakAboveStart) / (1024.0 * 1024.0);
    std::filesystem::remove(path);
}

}

BENCHMARK(LoadOntology)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
