// Gaussian subsampling of an atlas-sized 8-bit volume at every scale (the
// smoothed voxels that subsampling by the scale keeps; at scale 1, all of
// them) on 1, 2 and all cores, and on one core with the portable build of
// the inner loops. Compared with scipy.ndimage's Gaussian filter with the
// same sigma and radius on the same volume (what smoothing before picking
// costs there), and with one memcpy of the volume (the memory-bandwidth
// floor).
#include "BenchSupport.h"

#include "atlas/GaussianFilter3d.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

const unsigned kDims[3] = {528, 320, 456};
const int kScales[] = {1, 2, 4, 8, 16};

std::vector<unsigned char> MakeVolume()
{
    std::vector<unsigned char> volume(std::size_t(kDims[0]) * kDims[1] * kDims[2]);
    std::mt19937 random(7);
    for (unsigned char& voxel : volume)
        voxel = static_cast<unsigned char>(random());
    return volume;
}

std::string GaussianName(int scale, int threads, GaussianCode code = GaussianCode::Fastest)
{
    return "GaussianSubsample3d/scale:" + std::to_string(scale) + "/threads:" + std::to_string(threads) +
           (code == GaussianCode::Portable ? "/portable" : "");
}

std::string ScipyName(int scale)
{
    return "scipy_gaussian_filter/scale:" + std::to_string(scale);
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::vector<unsigned char> volume = MakeVolume();
    const std::filesystem::path rawFile = std::filesystem::temp_directory_path() / "corvane-gaussian-bench.raw";
    std::ofstream(rawFile, std::ios::binary).write(reinterpret_cast<const char*>(volume.data()), volume.size());

    const int allCores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<int> threadCounts = {1, 2};
    if (allCores > 2)
        threadCounts.push_back(allCores);

    // Sized once, so that no benchmark pays for the first touch of its pages.
    std::vector<unsigned char> out(volume.size());
    for (int scale : kScales) {
        auto subsample = [&, scale](int threads, GaussianCode code) {
            GaussianSubsample3d(volume.data(), kDims, scale, static_cast<unsigned>(scale), out.data(), threads,
                                code);
        };
        auto timeSubsample = [subsample](int threads, GaussianCode code) {
            return [subsample, threads, code](benchmark::State& state) {
                subsample(threads, code);
                for (auto _ : state)
                    subsample(threads, code);
            };
        };
        for (int threads : threadCounts) {
            benchmark::RegisterBenchmark(GaussianName(scale, threads).c_str(),
                                         timeSubsample(threads, GaussianCode::Fastest))
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
        benchmark::RegisterBenchmark(GaussianName(scale, 1, GaussianCode::Portable).c_str(),
                                     timeSubsample(1, GaussianCode::Portable))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(ScipyName(scale).c_str(), [&, scale](benchmark::State& state) {
            std::string command = std::string(CORVANE_BENCH_PYTHON) + " " + CORVANE_SOURCE_DIR +
                                  "/bench/scipy_gaussian.py " + rawFile.string() + " " + std::to_string(kDims[0]) +
                                  " " + std::to_string(kDims[1]) + " " + std::to_string(kDims[2]) + " " +
                                  std::to_string(scale);
            for (auto _ : state) {
                double seconds = std::atof(bench::ProgramOutput(command).c_str());
                if (seconds <= 0.0) {
                    state.SkipWithError("scipy did not run");
                    break;
                }
                state.SetIterationTime(seconds);
            }
        })->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    }
    std::vector<unsigned char> copy(volume.size());
    benchmark::RegisterBenchmark("memcpy", [&](benchmark::State& state) {
        for (auto _ : state) {
            std::memcpy(copy.data(), volume.data(), volume.size());
            benchmark::ClobberMemory();
        }
    })->Unit(benchmark::kMillisecond)->UseRealTime();

    bench::TimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    std::filesystem::remove(rawFile);

    std::printf("\nRatios:\n");
    double memcpySeconds = recorder.Seconds("memcpy");
    for (int scale : kScales) {
        double scipy = recorder.Seconds(ScipyName(scale));
        for (int threads : threadCounts) {
            double ours = recorder.Seconds(GaussianName(scale, threads));
            std::string label = "scale " + std::to_string(scale) + ", " + std::to_string(threads) + " thread(s): ";
            bench::PrintRatio(label + "scipy time / our time (above 1: we are faster)", scipy, ours);
            bench::PrintRatio(label + "our time / memcpy time (the bandwidth floor is 1)", ours, memcpySeconds);
        }
        bench::PrintRatio("scale " + std::to_string(scale) + ", 1 thread: portable time / fastest time",
                          recorder.Seconds(GaussianName(scale, 1, GaussianCode::Portable)),
                          recorder.Seconds(GaussianName(scale, 1)));
    }
    return 0;
}
