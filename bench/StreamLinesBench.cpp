// Reading a 100 MB stream-line file of dense tracer paths, from memory and
// from the file, against reading the same file with `cat` into /dev/null in
// the same run, each in the steady state after one untimed run. The file is
// made once with numpy and kept in a cache folder under /tmp.
#include "BenchSupport.h"

#include "core/FileStream.h"
#include "core/MemoryStream.h"
#include "data/ProjectionStreamLines.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kFile = "/tmp/corvane-bench-cache/streamlines/lines-100mb.sl";

void GenerateOnce()
{
    if (fs::exists(kFile))
        return;
    fs::create_directories(kFile.parent_path());
    std::printf("Writing %s once; later runs reuse it.\n", kFile.c_str());
    std::string script = std::string(CORVANE_SOURCE_DIR) + "/tests/fixtures/make_stream_lines_bench.py";
    if (bench::TimeProgram({CORVANE_BENCH_PYTHON, script, kFile.string()}) < 0.0)
        throw std::runtime_error("Could not write the benchmark's stream-line file.");
}

MemoryStream WholeFile(const std::string& path)
{
    FileStream file(path.c_str(), std::ios::in | std::ios::binary);
    MemoryStream memory(file.Size());
    file.Read(memory.Data(), memory.DataSize());
    return memory;
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    GenerateOnce();
    const std::string path = kFile.string();
    const std::int64_t bytes = static_cast<std::int64_t>(fs::file_size(kFile));
    MemoryStream memory = WholeFile(path);
    auto readMemory = [&] {
        memory.Seek(0);
        ProjectionStreamLines lines;
        lines.Read(memory);
        benchmark::DoNotOptimize(lines.GetLines().data());
    };
    auto readFile = [&] {
        ProjectionStreamLines lines;
        lines.ReadFile(path.c_str());
        benchmark::DoNotOptimize(lines.GetLines().data());
    };
    // Each contender's first run is untimed: the first reads of the process
    // pay for fresh memory and the page cache that later ones reuse.
    benchmark::RegisterBenchmark("Read/memory_stream", [&](benchmark::State& state) {
        readMemory();
        for (auto _ : state)
            readMemory();
        state.SetBytesProcessed(state.iterations() * bytes);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("Read/file_stream", [&](benchmark::State& state) {
        readFile();
        for (auto _ : state)
            readFile();
        state.SetBytesProcessed(state.iterations() * bytes);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("cat", [&](benchmark::State& state) {
        bench::TimeProgramPerIteration(state, {"cat", path});
        state.SetBytesProcessed(state.iterations() * bytes);
    })->Unit(benchmark::kMillisecond)->UseManualTime();

    bench::TimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    bench::PrintRatiosTo(recorder, "cat", "cat",
                         {{"Read from a MemoryStream / cat", "Read/memory_stream"},
                          {"Read from a FileStream / cat", "Read/file_stream"}});
    return 0;
}
