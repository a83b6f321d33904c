// The resampling library's work for one volume of the standard-space
// overlay: the service's 67 x 41 x 58 grid into the space's 56 x 111 x 56,
// through a permutation with flips, an affine map and a B-spline
// displacement (warped) or a zero one (linear), trilinearly. Compared with
// scipy.ndimage.map_coordinates (order 1) on the same grids, given the input
// coordinates of every output voxel computed beforehand (scipy's
// interpolation alone, while ours includes the transforms), and with scipy
// computing those coordinates through the same transforms too (the same
// work).
#include "BenchSupport.h"

#include "LinearTransforms.h"
#include "MetaFile.h"
#include "Resampler.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// input.raw must hold 67 * 41 * 58 floats in this grid's order.
const unsigned kInDims[3] = {67, 41, 58};
const unsigned kOutDims[3] = {56, 111, 56};
// The same spacing serves both the input grid and the output grid.
const float kSpacing[3] = {0.2f, 0.2f, 0.2f};
// Each name selects the B-spline file in ResamplerOf and also forms part of the benchmark names.
const char* const kChains[] = {"warped", "linear"};

std::vector<float> ReadFloats(const fs::path& path)
{
    // The element count comes from the file size, so any trailing bytes short of a whole float are
    // dropped.
    std::vector<float> values(fs::file_size(path) / sizeof(float));
    std::ifstream(path, std::ios::binary)
        .read(reinterpret_cast<char*>(values.data()), static_cast<std::streamsize>(values.size() * sizeof(float)));
    return values;
}

Resampler ResamplerOf(const fs::path& folder, const std::string& chain)
{
    // Any chain other than "warped" uses the zero displacement, which leaves only the permutation
    // and the affine map.
    const std::string bspline = chain == "warped" ? "BSplineTransform.meta" : "ZeroBSplineTransform.meta";
    return Resampler(ReadPermuteAndFlip(MetaFile::Read((folder / "PermuteAndFlipTransform.meta").c_str())),
                     ReadAffine(MetaFile::Read((folder / "AffineTransform.meta").c_str())),
                     BSplineDisplacement(MetaFile::Read((folder / bspline).c_str())));
}

// Registration and the ratio lookup both build names through OursName and ScipyName, so each pair
// always matches.
std::string OursName(const std::string& chain)
{
    return "Resample/" + chain;
}

const char* const kScipyTimings[] = {"interpolation", "transforms"};

std::string ScipyName(const std::string& chain, const std::string& timed)
{
    return "scipy_map_coordinates/" + chain + "/" + timed;
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const fs::path folder = fs::temp_directory_path() / "corvane-resampling-bench";
    const std::string source = CORVANE_SOURCE_DIR;
    // The appended "&& echo written" prints only if the script succeeds, so empty output means the
    // fixture files were not written.
    if (bench::ProgramOutput(std::string(CORVANE_BENCH_PYTHON) + " " + source +
                             "/tests/fixtures/make_resampling_check.py " + folder.string() + " && echo written")
            .empty()) {
        std::fprintf(stderr, "The resampling check's files could not be written.\n");
        return 1;
    }
    const std::vector<float> input = ReadFloats(folder / "input.raw");
    // One output buffer is shared by every one of our benchmarks, and each Resample overwrites it.
    std::vector<float> out(std::size_t{kOutDims[0]} * kOutDims[1] * kOutDims[2]);

    for (const std::string chain : kChains) {
        // `chain` is captured by value because the loop variable dies before the benchmarks run.
        // folder, input and out are captured by reference because they outlive
        // RunSpecifiedBenchmarks.
        benchmark::RegisterBenchmark(OursName(chain).c_str(), [&, chain](benchmark::State& state) {
            // The Resampler is built and run once before the timed loop, so reading the meta files
            // and the first pass stay untimed.
            const Resampler resampler = ResamplerOf(folder, chain);
            resampler.Resample(input.data(), kInDims, kSpacing, out.data(), kOutDims, kSpacing);
            for (auto _ : state) {
                resampler.Resample(input.data(), kInDims, kSpacing, out.data(), kOutDims, kSpacing);
                // ClobberMemory keeps the writes to `out` from being discarded as unused.
                benchmark::ClobberMemory();
            }
        })->Unit(benchmark::kMillisecond)->UseRealTime();
        for (const std::string timed : kScipyTimings) {
            benchmark::RegisterBenchmark(ScipyName(chain, timed).c_str(), [&, chain, timed](benchmark::State& state) {
                // Each scipy run is a separate process whose printed seconds become the manual
                // time. Timing only its own work leaves process and interpreter start-up out of
                // the measurement.
                bench::TimePrintedSeconds(state,
                                          std::string(CORVANE_BENCH_PYTHON) + " " + source +
                                              "/bench/scipy_map_coordinates.py " + folder.string() + " " + chain +
                                              " " + timed,
                                          "scipy");
            })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        }
    }

    // The recorder keeps each benchmark's seconds by name for the ratios printed after the run.
    bench::TimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    // The folder is removed only after every benchmark has run, because the scipy script reads its
    // files at run time.
    fs::remove_all(folder);

    std::printf("\nRatios:\n");
    for (const std::string chain : kChains) {
        // For example, scipy at 12 ms against ours at 4 ms prints 3.
        for (const std::string timed : kScipyTimings)
            bench::PrintRatio(chain + ", scipy's " + timed + ": scipy time / our time (above 1: we are faster)",
                              recorder.Seconds(ScipyName(chain, timed)), recorder.Seconds(OursName(chain)));
    }
    return 0;
}
