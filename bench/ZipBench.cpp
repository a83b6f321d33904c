// Extraction of every entry of a 200 MB deflated archive of volume-like data
// with ZipReader, against "unzip -p archive > /dev/null" on the same archive
// in the same run. The archive is made once with python's zipfile and kept
// in a cache folder under /tmp.

#include "core/FileStream.h"
#include "core/LargeBuffer.h"
#include "core/ZipReader.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

const fs::path kArchive = "/tmp/corvane-bench-cache/zip/volumes-200mb.zip";

int RunShell(const std::string& command)
{
    const char* arguments[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, arguments[0], nullptr, nullptr, const_cast<char**>(arguments), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) < 0 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::string Quoted(const fs::path& path)
{
    std::string quoted(1, '\'');
    quoted += path.string();
    quoted += '\'';
    return quoted;
}

void EnsureArchive()
{
    if (fs::exists(kArchive))
        return;
    fs::create_directories(kArchive.parent_path());
    std::printf("Writing %s once; later runs reuse it.\n", kArchive.c_str());
    std::string script = std::string(CORVANE_SOURCE_DIR) + "/tests/fixtures/make_zip_bench_archive.py";
    if (RunShell(std::string(CORVANE_BENCH_PYTHON) + " " + Quoted(script) + " " + Quoted(kArchive)) != 0)
        throw std::runtime_error("Could not write the benchmark archive.");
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

void ZipReaderExtractAll(benchmark::State& state)
{
    // The first pass also touches the output's pages for the first time.
    LargeVector<unsigned char> out;
    ExtractAll(out);
    for (auto _ : state)
        ExtractAll(out);
    state.SetBytesProcessed(state.iterations() * UncompressedBytes());
}

void UnzipToNull(benchmark::State& state)
{
    std::string command = "unzip -p " + Quoted(kArchive) + " > /dev/null";
    // The first run also loads the program.
    RunShell(command);
    for (auto _ : state) {
        if (RunShell(command) != 0) {
            state.SkipWithError("unzip failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * UncompressedBytes());
}

BENCHMARK(ZipReaderExtractAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(UnzipToNull)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Prints the usual table, then the time of ZipReader over that of unzip.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (!run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        auto reader = times.find("ZipReaderExtractAll/iterations:3/real_time");
        auto unzip = times.find("UnzipToNull/iterations:3/real_time");
        if (reader != times.end() && unzip != times.end())
            std::printf("ZipReader time / unzip -p time: %.2f\n", reader->second / unzip->second);
    }

private:
    std::map<std::string, double> times;
};

}

int main(int argc, char** argv)
{
    EnsureArchive();
    // Both contenders read the archive from the page cache.
    RunShell("cat " + Quoted(kArchive) + " > /dev/null");
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
