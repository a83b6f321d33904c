// Reading an atlas-sized raw volume (528 x 320 x 456 bytes) into an Image3d,
// against reading the same file with `cat` into /dev/null, in the steady
// state: every contender makes one untimed run first and then reads from the
// page cache.
#include "BenchSupport.h"

#include "atlas/Image3d.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

const unsigned kDims[3] = {528, 320, 456};
const float kSpacing[3] = {25.0f, 25.0f, 25.0f};

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::filesystem::path rawFile = std::filesystem::temp_directory_path() / "corvane-raw-read-bench.raw";
    {
        std::vector<char> bytes(std::size_t(kDims[0]) * kDims[1] * kDims[2]);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 2654435761u >> 24);
        std::ofstream(rawFile, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const std::string path = rawFile.string();

    // Each first read is untimed: it brings the file into the page cache and,
    // into a reused volume, sizes the buffer that later reads fill.
    benchmark::RegisterBenchmark("ReadRaw/new_volume", [&](benchmark::State& state) {
        Image3d::Create(typeid(unsigned char))->ReadRaw(path.c_str(), kDims, kSpacing, false, nullptr);
        for (auto _ : state) {
            auto volume = Image3d::Create(typeid(unsigned char));
            if (!volume->ReadRaw(path.c_str(), kDims, kSpacing, false, nullptr))
                state.SkipWithError("read failed");
        }
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("ReadRaw/reused_volume", [&](benchmark::State& state) {
        auto reused = Image3d::Create(typeid(unsigned char));
        reused->ReadRaw(path.c_str(), kDims, kSpacing, false, nullptr);
        for (auto _ : state) {
            if (!reused->ReadRaw(path.c_str(), kDims, kSpacing, false, nullptr))
                state.SkipWithError("read failed");
        }
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("cat", [&](benchmark::State& state) {
        bench::TimeProgramPerIteration(state, {"cat", path});
    })->Unit(benchmark::kMillisecond)->UseManualTime();

    bench::TimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    std::filesystem::remove(rawFile);

    bench::PrintRatiosTo(recorder, "cat", "cat",
                         {{"ReadRaw into a new volume / cat", "ReadRaw/new_volume"},
                          {"ReadRaw into a sized volume / cat", "ReadRaw/reused_volume"}});
    return 0;
}
