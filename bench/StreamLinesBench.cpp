// Reading a 100 MB stream-line file of dense tracer paths, from memory and
// from the file, against "cat file > /dev/null" on the same file in the same
// run. The file is made once with numpy and kept in a cache folder under
// /tmp.

#include "core/MemoryStream.h"
#include "data/ProjectionStreamLines.h"

#include "BenchFiles.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kFile = "/tmp/corvane-bench-cache/streamlines/lines-100mb.sl";

std::int64_t FileBytes()
{
    return static_cast<std::int64_t>(fs::file_size(kFile));
}

void ReadFromMemoryStream(benchmark::State& state)
{
    std::ifstream file(kFile, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    MemoryStream stream(static_cast<std::int64_t>(bytes.size()));
    stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    for (auto _ : state) {
        stream.Seek(0);
        ProjectionStreamLines lines;
        lines.Read(stream);
        benchmark::DoNotOptimize(lines.GetLines().data());
    }
    state.SetBytesProcessed(state.iterations() * FileBytes());
}

void ReadFromFileStream(benchmark::State& state)
{
    for (auto _ : state) {
        ProjectionStreamLines lines;
        lines.ReadFile(kFile.c_str());
        benchmark::DoNotOptimize(lines.GetLines().data());
    }
    state.SetBytesProcessed(state.iterations() * FileBytes());
}

void CatToNull(benchmark::State& state)
{
    RunShellPerIteration(state, "cat " + Quoted(kFile) + " > /dev/null");
    state.SetBytesProcessed(state.iterations() * FileBytes());
}

BENCHMARK(ReadFromMemoryStream)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(ReadFromFileStream)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(CatToNull)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}

int main(int argc, char** argv)
{
    GenerateOnce(kFile, "make_stream_lines_bench.py");
    WarmPageCache(kFile);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({
        {"ReadFromMemoryStream/iterations:5/real_time", "CatToNull/iterations:5/real_time", "Read from memory time / cat time"},
        {"ReadFromFileStream/iterations:5/real_time", "CatToNull/iterations:5/real_time", "Read from file time / cat time"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
