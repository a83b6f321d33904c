// Unpacking a 200 MB deflated atlas package into a folder, as the installer
// does, against "unzip -q -o -d" on the same package in the same run. The
// package is the zip benchmark's archive of volume-like data, written once
// with python's zipfile into a cache folder under /tmp. Both sides overwrite
// the files of their previous pass, so every timed pass does the same work.

#include "BenchSupport.h"

#include "atlas/AtlasPackageUnpacker.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kCache = "/tmp/corvane-bench-cache";
const fs::path kPackage = kCache / "zip" / "volumes-200mb.zip";
const fs::path kOurFolder = kCache / "unpack" / "ours";
const fs::path kUnzipFolder = kCache / "unpack" / "unzip";

bool EnsurePackage()
{
    if (fs::exists(kPackage))
        return true;
    fs::create_directories(kPackage.parent_path());
    std::printf("Writing %s once; later runs reuse it.\n", kPackage.c_str());
    std::string script = std::string(CORVANE_SOURCE_DIR) + "/tests/fixtures/make_zip_bench_archive.py";
    return bench::TimeProgram({CORVANE_BENCH_PYTHON, script, kPackage.string()}) >= 0.0;
}

void UnpackAtlasPackageBench(benchmark::State& state)
{
    fs::create_directories(kOurFolder);
    // Warm-up: the first pass creates the files and reads the package into
    // the page cache.
    UnpackAtlasPackage(kPackage.string(), kOurFolder, nullptr);
    for (auto _ : state)
        UnpackAtlasPackage(kPackage.string(), kOurFolder, nullptr);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(kPackage)));
}

void UnzipToFolder(benchmark::State& state)
{
    fs::create_directories(kUnzipFolder);
    bench::TimeProgramPerIteration(state, {"unzip", "-q", "-o", "-d", kUnzipFolder.string(), kPackage.string()});
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(kPackage)));
}

BENCHMARK(UnpackAtlasPackageBench)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(UnzipToFolder)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}

int main(int argc, char** argv)
{
    if (!EnsurePackage()) {
        std::fprintf(stderr, "Could not write the benchmark package.\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    bench::TimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    bench::PrintRatiosTo(recorder, "UnzipToFolder", "unzip -q -o -d",
                         {{"UnpackAtlasPackage, 200 MB deflated package", "UnpackAtlasPackageBench"}});
    benchmark::Shutdown();
    return 0;
}
