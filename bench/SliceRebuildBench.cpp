// Rebuilding one orthogonal section texture of the large demo atlas (528 x
// 320 x 456 tissue voxels), per axis, with 8- and 16-bit annotation, a
// highlighted subtree and half-blended colours; compared with numpy
// computing the same texels from the same volumes in memory. The goal is
// under 10 ms a rebuild.
#include "BenchSupport.h"

#include "atlas/Atlas.h"
#include "atlas/BrainOntology.h"
#include "scene/layers/SliceTexels.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The same blend goes both to the slice source and to the numpy script, so both sides compute the
// same texels.
constexpr float Alpha = 0.5f;
// The isocortex and its areas.
constexpr int Highlight = 7033;

// Each bit depth has a cache folder of its own, written by the demo-atlas tool only when its
// Info.xml is missing. For 16 bits the atlas is slices-large-16/Atlases/Demo Brain under the
// cache.
fs::path LargeAtlas(int bits)
{
    const fs::path cache = "/tmp/corvane-bench-cache/slices-large-" + std::to_string(bits);
    const fs::path atlas = cache / "Atlases" / "Demo Brain";
    if (!fs::exists(atlas / "Info.xml"))
    {
        std::printf("Writing the large %d-bit demo atlas into %s (once)...\n", bits, cache.c_str());
        bench::TimeProgram({CORVANE_BENCH_PYTHON, CORVANE_SOURCE_DIR "/tools/make-demo-atlas", "--large",
                            "--annotation-bits", std::to_string(bits), "--replace", "--out", cache.string()});
    }
    return atlas;
}

// Both registration and the recorder's lookups go through these names, so the two must agree. For
// example, OursName(8, 2) gives BuildSliceTexels/bits:8/axis:2.
std::string OursName(int bits, int axis)
{
    return "BuildSliceTexels/bits:" + std::to_string(bits) + "/axis:" + std::to_string(axis);
}

std::string NumpyName(int bits, int axis)
{
    return "numpy_slice_texels/bits:" + std::to_string(bits) + "/axis:" + std::to_string(axis);
}

// One opened atlas with everything a rebuild reads.
struct SliceInput
{
    // The highlight mask is a member whose address goes to ReadSliceSource. It is therefore filled
    // before the source is read, and each SliceInput must stay where it was made.
    explicit SliceInput(const fs::path& folder)
        : atlas(std::make_unique<Atlas>(folder.string()))
    {
        highlight = atlas->GetOntology()->FindStructureById(Highlight)->GetSubtreeMask();
        source = ReadSliceSource(atlas->GetSpace(0), Alpha, &highlight);
    }

    std::unique_ptr<Atlas> atlas;
    StructureMask highlight;
    SliceSource source;
};

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The inputs are held through unique_ptr, so the raw pointers captured by the benchmarks stay
    // valid when the vector grows for the 16-bit atlas.
    std::vector<std::unique_ptr<SliceInput>> inputs;
    for (int bits : {8, 16})
    {
        const fs::path folder = LargeAtlas(bits);
        inputs.push_back(std::make_unique<SliceInput>(folder));
        SliceInput* input = inputs.back().get();
        for (int axis = 0; axis < 3; ++axis)
        {
            benchmark::RegisterBenchmark(OursName(bits, axis).c_str(), [input, axis](benchmark::State& state) {
                int u, v;
                // SliceAxes names the two axes lying in the slice. The buffer holds 4 bytes a
                // texel, so a slice of 320 by 456 voxels takes 320 * 456 * 4 = 583,680 bytes.
                SliceAxes(axis, &u, &v);
                const SliceSource& source = input->source;
                // Sized and touched once, as the texture's pixels are.
                std::vector<std::uint8_t> texels(std::size_t(source.size[u]) * source.size[v] * 4);
                // This is the middle slice: with 456 voxels along the axis, it is slice 228.
                const unsigned slice = source.size[axis] / 2;
                // One build before the loop keeps the first touch of the buffer out of the timed
                // iterations.
                BuildSliceTexels(source, axis, slice, texels.data());
                for (auto _ : state)
                {
                    BuildSliceTexels(source, axis, slice, texels.data());
                    // ClobberMemory keeps the compiler from dropping the writes into texels as
                    // unused.
                    benchmark::ClobberMemory();
                }
            })->Unit(benchmark::kMillisecond)->UseRealTime();
            // The folder is captured by copy because the loop's variable goes out of scope. The
            // script prints its own seconds, so each run is one manual-time iteration, repeated
            // five times and reported as aggregates only.
            benchmark::RegisterBenchmark(NumpyName(bits, axis).c_str(), [folder, axis](benchmark::State& state) {
                const std::string command = std::string(CORVANE_BENCH_PYTHON) + " " + CORVANE_SOURCE_DIR
                    + "/bench/numpy_slice_texels.py '" + folder.string() + "' " + std::to_string(axis) + " "
                    + std::to_string(Alpha) + " " + std::to_string(Highlight);
                bench::TimePrintedSeconds(state, command, "numpy");
            })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        }
    }

    // The recorder holds each benchmark's seconds by name, read back below for both the ratios and
    // the milliseconds a rebuild.
    bench::TimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    std::printf("\nRatios in the steady state (numpy's time / our time; above 1: we are faster):\n");
    for (int bits : {8, 16})
        for (int axis = 0; axis < 3; ++axis)
            bench::PrintRatio(std::to_string(bits) + "-bit annotation, axis " + std::to_string(axis),
                              recorder.Seconds(NumpyName(bits, axis)), recorder.Seconds(OursName(bits, axis)));
    std::printf("\nMilliseconds a rebuild (goal: under 10):\n");
    for (int bits : {8, 16})
        for (int axis = 0; axis < 3; ++axis)
            std::printf("%-60s %8.2f\n", (std::to_string(bits) + "-bit annotation, axis " + std::to_string(axis)).c_str(),
                        recorder.Seconds(OursName(bits, axis)) * 1000);
    return 0;
}
