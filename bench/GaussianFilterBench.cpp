// Gaussian subsampling of an atlas-sized 8-bit volume at every scale (the
// smoothed voxels that subsampling by the scale keeps; at scale 1, all of
// them) on 1, 2 and all cores, and on one core with the portable build of
// the inner loops. Compared with scipy.ndimage on the same volume in two
// forms (see scipy_gaussian.py): its Gaussian filter with the same sigma and
// radius over every voxel (what smoothing before picking costs there), and
// the same kept voxels through its one-axis filters, thinned after each pass
// (the same work as ours, as near as scipy allows); and with one memcpy of
// the volume (the memory-bandwidth floor).
#include "InTurns.h"

#include "atlas/GaussianFilter3d.h"

#include <cstdio>
#include <ctime>
#include <iterator>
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

// scipy's median seconds over its turns at one scale; 0 when it did not run.
struct ScipySeconds
{
    double everyVoxel = 0.0;
    double keptVoxels = 0.0;
};

ScipySeconds TimeScipy(const std::filesystem::path& rawFile, int scale)
{
    std::string command = std::string(CORVANE_BENCH_PYTHON) + " " + CORVANE_SOURCE_DIR + "/bench/scipy_gaussian.py " +
                          rawFile.string() + " " + std::to_string(kDims[0]) + " " + std::to_string(kDims[1]) + " " +
                          std::to_string(kDims[2]) + " " + std::to_string(scale);
    ScipySeconds seconds;
    if (std::sscanf(bench::ProgramOutput(command).c_str(), "%lf %lf", &seconds.everyVoxel, &seconds.keptVoxels) != 2)
        seconds = {};
    return seconds;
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
    // scipy runs in a process of its own, which times both of its forms in
    // turns and reports their medians of processor time; ours on one thread
    // is timed the same way right after it, so that both meet the same spell
    // of the machine.
    std::printf("\nMedians of five calls each in processor time, scipy.ndimage and ours on one thread:\n");
    std::vector<ScipySeconds> scipy;
    std::vector<double> oursNearScipy;
    for (int scale : kScales) {
        scipy.push_back(TimeScipy(rawFile, scale));
        std::vector<double> ours;
        for (int call = 0; call < 5; ++call) {
            std::clock_t start = std::clock();
            GaussianSubsample3d(volume.data(), kDims, scale, static_cast<unsigned>(scale), out.data(), 1);
            ours.push_back(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
        }
        oursNearScipy.push_back(bench::Median(ours));
        std::printf("scale %2d: scipy every voxel %8.1f ms, scipy kept voxels %8.1f ms, ours %8.2f ms\n", scale,
                    scipy.back().everyVoxel * 1e3, scipy.back().keptVoxels * 1e3, oursNearScipy.back() * 1e3);
    }
    std::filesystem::remove(rawFile);

    std::printf("\nRatios:\n");
    double memcpySeconds = recorder.Seconds("memcpy");
    for (std::size_t i = 0; i < std::size(kScales); ++i) {
        const int scale = kScales[i];
        std::string label = "scale " + std::to_string(scale) + ", 1 thread: ";
        bench::PrintRatio(label + "scipy every voxel / ours (above 1: we are faster)", scipy[i].everyVoxel,
                          oursNearScipy[i]);
        bench::PrintRatio(label + "scipy kept voxels / ours (the same work)", scipy[i].keptVoxels, oursNearScipy[i]);
        for (int threads : threadCounts) {
            double ours = recorder.Seconds(GaussianName(scale, threads));
            bench::PrintRatio("scale " + std::to_string(scale) + ", " + std::to_string(threads) +
                                  " thread(s): our time / memcpy time (the bandwidth floor is 1)",
                              ours, memcpySeconds);
        }
        bench::PrintRatio("scale " + std::to_string(scale) + ", 1 thread: portable time / fastest time",
                          recorder.Seconds(GaussianName(scale, 1, GaussianCode::Portable)),
                          recorder.Seconds(GaussianName(scale, 1)));
    }
    return 0;
}
