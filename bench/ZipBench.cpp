// Extraction of every entry of a 200 MB deflated archive of volume-like data
// with ZipReader, against "unzip -p archive > /dev/null" on the same archive
// in the same run. The archive is made once with python's zipfile and kept
// in a cache folder under /tmp.

#include "core/FileStream.h"
#include "core/ZipReader.h"

#include "BenchFiles.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kArchive = "/tmp/corvane-bench-cache/zip/volumes-200mb.zip";

std::int64_t UncompressedBytes()
{
    FileStream stream(kArchive.c_str(), std::ios::in | std::ios::binary);
    ZipReader reader(&stream);
    std::int64_t total = 0;
    for (const ZipEntry& entry : reader.Entries())
        total += entry.uncompressedSize;
    return total;
}

void ZipReaderExtractAll(benchmark::State& state)
{
    std::vector<unsigned char> out;
    for (auto _ : state) {
        FileStream stream(kArchive.c_str(), std::ios::in | std::ios::binary);
        ZipReader reader(&stream);
        for (const ZipEntry& entry : reader.Entries()) {
            out.resize(entry.uncompressedSize);
            reader.ExtractEntry(entry, out.data());
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * UncompressedBytes());
}

void UnzipToNull(benchmark::State& state)
{
    RunShellPerIteration(state, "unzip -p " + Quoted(kArchive) + " > /dev/null");
    state.SetBytesProcessed(state.iterations() * UncompressedBytes());
}

BENCHMARK(ZipReaderExtractAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(UnzipToNull)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}

int main(int argc, char** argv)
{
    GenerateOnce(kArchive, "make_zip_bench_archive.py");
    WarmPageCache(kArchive);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({{"ZipReaderExtractAll/iterations:3/real_time", "UnzipToNull/iterations:3/real_time",
                             "ZipReader time / unzip -p time"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
