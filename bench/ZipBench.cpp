// Extraction of every entry of a 200 MB deflated archive of volume-like data
// with ZipReader, against "unzip -p archive > /dev/null" on the same archive,
// less unzip's start-up on an archive of one empty file, in turns within one
// run. The archives are made once with python's zipfile and kept in a cache
// folder under /tmp.

#include "InTurns.h"

#include "core/FileStream.h"
#include "core/LargeBuffer.h"
#include "core/ZipReader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kArchive = "/tmp/corvane-bench-cache/zip/volumes-200mb.zip";
const fs::path kEmptyArchive = "/tmp/corvane-bench-cache/zip/empty-file.zip";

void EnsureArchives()
{
    fs::create_directories(kArchive.parent_path());
    if (!fs::exists(kArchive)) {
        std::printf("Writing %s once; later runs reuse it.\n", kArchive.c_str());
        std::string script = std::string(CORVANE_SOURCE_DIR) + "/tests/fixtures/make_zip_bench_archive.py";
        if (bench::TimeProgram({CORVANE_BENCH_PYTHON, script, kArchive.string()}) < 0.0)
            throw std::runtime_error("Could not write the benchmark archive.");
    }
    if (!fs::exists(kEmptyArchive) && !bench::WriteEmptyZip(kEmptyArchive.string()))
        throw std::runtime_error("Could not write the empty archive.");
}

std::int64_t UncompressedBytes()
{
    FileStream stream(kArchive.c_str(), std::ios::in | std::ios::binary);
    ZipReader reader(&stream);
    std::int64_t total = 0;
    for (const ZipEntry& entry : reader.Entries())
        total += entry.uncompressedSize;
    return total;
}

void ExtractAll(LargeVector<unsigned char>& out)
{
    FileStream stream(kArchive.c_str(), std::ios::in | std::ios::binary);
    ZipReader reader(&stream);
    for (const ZipEntry& entry : reader.Entries()) {
        out.resize(entry.uncompressedSize);
        reader.ExtractEntry(entry, out.data());
        benchmark::DoNotOptimize(out.data());
    }
}

// The output buffer's pages are touched by the first, untimed turn.
LargeVector<unsigned char> out;
std::vector<bench::Contestant> contestants = {
    {"unzip -p", bench::ProgramWork({"unzip", "-p", kArchive.string()}, {"unzip", "-p", kEmptyArchive.string()})},
    {"ZipReader", bench::Clocked([] {
         ExtractAll(out);
         return true;
     })},
};

void ExtractInTurns(benchmark::State& state)
{
    bench::TakeTurns(state, contestants, 1);
    state.SetBytesProcessed(state.iterations() * UncompressedBytes());
}

BENCHMARK(ExtractInTurns)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

}

int main(int argc, char** argv)
{
    EnsureArchives();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::PrintMedianRatios(contestants, 0, "unzip -p, less its start-up");
    return 0;
}
