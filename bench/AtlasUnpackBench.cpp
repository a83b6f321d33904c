// Unpacking a 200 MB deflated atlas package into a folder, as the installer
// does, against "unzip -q -o -d" on the same package, less unzip's start-up
// on a package of one empty file, in turns within one run. The package is
// the zip benchmark's archive of volume-like data, written once with
// python's zipfile into a cache folder under /tmp. Both sides overwrite the
// files of their previous pass, so every timed pass does the same work.

#include "InTurns.h"

#include "atlas/AtlasPackageUnpacker.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kCache = "/tmp/corvane-bench-cache";
const fs::path kPackage = kCache / "zip" / "volumes-200mb.zip";
const fs::path kEmptyPackage = kCache / "zip" / "empty-file.zip";
const fs::path kOurFolder = kCache / "unpack" / "ours";
const fs::path kUnzipFolder = kCache / "unpack" / "unzip";

bool EnsurePackages()
{
    fs::create_directories(kPackage.parent_path());
    if (!fs::exists(kPackage)) {
        std::printf("Writing %s once; later runs reuse it.\n", kPackage.c_str());
        std::string script = std::string(CORVANE_SOURCE_DIR) + "/tests/fixtures/make_zip_bench_archive.py";
        if (bench::TimeProgram({CORVANE_BENCH_PYTHON, script, kPackage.string()}) < 0.0)
            return false;
    }
    return fs::exists(kEmptyPackage) || bench::WriteEmptyZip(kEmptyPackage.string());
}

// The first, untimed turn creates the files and reads the package into the
// page cache.
std::vector<bench::Contestant> contestants = {
    {"unzip -q -o -d", bench::ProgramWork({"unzip", "-q", "-o", "-d", kUnzipFolder.string(), kPackage.string()},
                                          {"unzip", "-q", "-o", "-d", kUnzipFolder.string(), kEmptyPackage.string()})},
    {"UnpackAtlasPackage", bench::Clocked([] {
         UnpackAtlasPackage(kPackage.string(), kOurFolder, nullptr);
         return true;
     })},
};

void UnpackInTurns(benchmark::State& state)
{
    fs::create_directories(kOurFolder);
    fs::create_directories(kUnzipFolder);
    bench::TakeTurns(state, contestants, 1);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(kPackage)));
}

BENCHMARK(UnpackInTurns)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

}

int main(int argc, char** argv)
{
    if (!EnsurePackages()) {
        std::fprintf(stderr, "Could not write the benchmark package.\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    bench::PrintMedianRatios(contestants, 0, "unzip -q -o -d, less its start-up");
    benchmark::Shutdown();
    return 0;
}
