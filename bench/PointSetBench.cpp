#include "atlas/PointSet.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kPointCount = 100000;

std::string TemporaryPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("pointset_bench_" + std::to_string(getpid()) + name)).string();
}

void Append32(std::string& bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((value >> shift) & 0xff);
}

// The largest surface file there can be.
std::string WriteSurfaceFile()
{
    std::string bytes;
    Append32(bytes, 0x99118822);
    bytes += '\1';
    bytes += '\0';
    Append32(bytes, kPointCount);
    for (int i = 0; i < kPointCount; ++i) {
        Append32(bytes, static_cast<std::uint32_t>(i));
        for (float coordinate : {i * 0.5f, i * 0.25f, i * 0.125f}) {
            std::uint32_t bits;
            std::memcpy(&bits, &coordinate, sizeof bits);
            Append32(bytes, bits);
        }
    }
    std::string path = TemporaryPath("_surface");
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string WriteSampleTable()
{
    std::string path = TemporaryPath(".csv");
    std::ofstream file(path, std::ios::binary);
    file << "data_set_id,structure_id,injection_size,name,x,y,z\n";
    for (int i = 0; i < kPointCount; ++i)
        file << 100000 + i << ',' << i % 1000 << ',' << i * 0.001 << ",\"Experiment " << i << ", left\","
             << i % 13200 << '.' << i % 10 << ',' << i % 8000 << ',' << i % 11400 << "\n";
    return path;
}

void LoadPointFile(benchmark::State& state, const std::string& path)
{
    auto load = [&] {
        PointSet set(path.c_str(), nullptr);
        benchmark::DoNotOptimize(set.GetPoints().data());
    };
    // Untimed: the first load pays for fresh heap memory that later loads reuse.
    load();
    for (auto _ : state)
        load();
    state.SetItemsProcessed(state.iterations() * kPointCount);
    std::filesystem::remove(path);
}

void LoadSurfacePoints(benchmark::State& state)
{
    LoadPointFile(state, WriteSurfaceFile());
}

void LoadSampleTable(benchmark::State& state)
{
    LoadPointFile(state, WriteSampleTable());
}

// A microarray data set finds each of its samples on the inflated surface by
// id; a surface whose ids repeat must not make every lookup index it anew.
void FindSurfacePointsById(benchmark::State& state)
{
    PointSet set;
    for (int i = 0; i < kPointCount; ++i) {
        SamplePoint point;
        point.id = i == kPointCount - 1 ? 0 : i;
        set.GetPoints().push_back(point);
    }
    // The first lookup builds the index, which later ones only check.
    set.GetPointIndex();
    int id = 0;
    for (auto _ : state) {
        const auto& index = set.GetPointIndex();
        benchmark::DoNotOptimize(index.find(id));
        id = (id + 7919) % kPointCount;
    }
}

}

BENCHMARK(LoadSurfacePoints)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadSampleTable)->Unit(benchmark::kMillisecond);
BENCHMARK(FindSurfacePointsById)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
