// Reading a 128 x 128 x 68 .nii.gz of unsigned 32-bit voxels into the log2
// float form with NiftiReader, against nibabel's load plus numpy's log2 on
// the same file in the same run. The volume is written once with nibabel and
// kept in a cache folder under /tmp. Both sides fill a float buffer that
// exists beforehand and make one untimed read first.
#include "BenchSupport.h"

#include "atlas/NiftiReader.h"
#include "core/FileStream.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kVolume = "/tmp/corvane-bench-cache/nifti/tractography-128x128x68.nii.gz";

void EnsureVolume()
{
    if (fs::exists(kVolume))
        return;
    fs::create_directories(kVolume.parent_path());
    std::printf("Writing %s once; later runs reuse it.\n", kVolume.c_str());
    if (bench::TimeProgram({CORVANE_BENCH_PYTHON,
                            std::string(CORVANE_SOURCE_DIR) + "/tests/fixtures/make_nifti_bench_volume.py",
                            kVolume.string()}) < 0.0)
        throw std::runtime_error("Could not write the benchmark volume.");
}

void ReadLog2(std::vector<float>& out)
{
    FileStream stream(kVolume.c_str(), std::ios::in | std::ios::binary);
    NiftiReader reader(&stream);
    const std::array<int, 3>& dimensions = reader.GetDimensions();
    out.resize(static_cast<std::size_t>(dimensions[0]) * dimensions[1] * dimensions[2]);
    reader.ReadLog2Volume(out.data());
    benchmark::DoNotOptimize(out.data());
}

}

int main(int argc, char** argv)
{
    EnsureVolume();
    benchmark::Initialize(&argc, argv);

    benchmark::RegisterBenchmark("NiftiReader", [](benchmark::State& state) {
        std::vector<float> out;
        ReadLog2(out);
        for (auto _ : state)
            ReadLog2(out);
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("nibabel_log2", [](benchmark::State& state) {
        std::string command = std::string(CORVANE_BENCH_PYTHON) + " " + CORVANE_SOURCE_DIR +
                              "/bench/nibabel_log2.py '" + kVolume.string() + "'";
        bench::TimePrintedSeconds(state, command, "nibabel");
    })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);

    bench::TimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    bench::PrintRatiosTo(recorder, "nibabel_log2", "nibabel's load plus numpy's log2",
                         {{"NiftiReader / nibabel + numpy", "NiftiReader"}});
    return 0;
}
