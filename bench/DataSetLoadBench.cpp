// Loading a deflated gene data set (the 147,840 voxels of its space's view
// grid) and a projection data set (1.2 million voxels per volume and 10,000
// stream lines) from memory, against extracting the same archive with
// `unzip -p` in the same run, the floor that the archive itself sets. Each
// load is also timed in parts: inflating its entries with ZipReader alone,
// the load without the per-structure tables (inflate and table filling), and
// the per-structure tables alone.
//
// The atlases (demo atlases of the small size) and the archives are made once
// and kept in a cache folder under /tmp.
#include "AtlasesInCache.h"
#include "BenchSupport.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "core/FileStream.h"
#include "core/MemoryStream.h"
#include "core/MemoryStreamRef.h"
#include "core/ZipReader.h"
#include "data/GeneExpression.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kCache = "/tmp/corvane-bench-cache/datasets";
const fs::path kAtlases = kCache / "Atlases";
const fs::path kFiles = kCache / "files";

void Run(const std::vector<std::string>& command, const char* what)
{
    if (bench::TimeProgram(command) < 0.0)
        throw std::runtime_error(std::string("Could not write the benchmark's ") + what + ".");
}

void GenerateOnce()
{
    if (fs::exists(kFiles / "projection.zip"))
        return;
    std::printf("Writing the data-set benchmark's atlases and archives into %s once...\n", kCache.c_str());
    fs::remove_all(kCache);
    const std::string maker = CORVANE_SOURCE_DIR "/tools/make-demo-atlas";
    // The gene set lies on the view grid, here the tissue grid itself; the
    // projection set is resampled onto a grid of its own.
    Run({CORVANE_BENCH_PYTHON, maker, "--out", kAtlases.string(), "--name", "Gene Bench", "--project", "GENEB",
         "--id", "9101", "--view-factor", "1"},
        "gene atlas");
    Run({CORVANE_BENCH_PYTHON, maker, "--out", kAtlases.string(), "--name", "Projection Bench", "--project", "0378",
         "--id", "9102", "--space-name", "P56"},
        "projection atlas");
    Run({CORVANE_BENCH_PYTHON, CORVANE_SOURCE_DIR "/tests/fixtures/make_data_set_bench.py",
         (kAtlases / "Atlases" / "Gene Bench").string(), kFiles.string()},
        "archives");
}

MemoryStream WholeFile(const fs::path& path)
{
    FileStream file(path.c_str(), std::ios::in | std::ios::binary);
    MemoryStream memory(file.Size());
    file.Read(memory.Data(), memory.DataSize());
    return memory;
}

// A data set whose per-structure tables are built only on request, so that
// loading and building can be timed apart.
class PartedDataSet : public GeneExpression
{
public:
    void BuildTables()
    {
        building = true;
        unsigned dims[3];
        for (int axis = 0; axis < 3; ++axis)
            dims[axis] = static_cast<unsigned>(gridDimensions[axis]);
        if (IsProjection())
            BuildStructureValues(dims, gridSpacing.data());
        else
            BuildStructureValues(nullptr, nullptr);
    }

protected:
    void BuildStructureValues(const unsigned* dimensions, const float* spacing) override
    {
        if (building)
            GeneExpression::BuildStructureValues(dimensions, spacing);
    }

private:
    bool building = false;
};

struct Archive
{
    std::string name;
    MemoryStream bytes;
    Atlas* atlas;
};

void Inflate(benchmark::State& state, Archive& archive)
{
    std::vector<unsigned char> out;
    auto inflateAll = [&] {
        MemoryStreamRef stream(archive.bytes.Data(), archive.bytes.DataSize());
        ZipReader reader(&stream);
        for (const ZipEntry& entry : reader.Entries()) {
            out.resize(entry.uncompressedSize);
            reader.ExtractEntry(entry, out.data());
            benchmark::DoNotOptimize(out.data());
        }
    };
    // Untimed: the first pass grows the output buffer that later ones reuse.
    inflateAll();
    for (auto _ : state)
        inflateAll();
}

void Load(benchmark::State& state, Archive& archive)
{
    for (auto _ : state) {
        MemoryStreamRef stream(archive.bytes.Data(), archive.bytes.DataSize());
        GeneExpression dataSet;
        dataSet.Load(stream, false, archive.atlas);
        benchmark::DoNotOptimize(dataSet.GetExpressorGroups(nullptr));
    }
}

void LoadWithoutTables(benchmark::State& state, Archive& archive)
{
    std::size_t points = 0;
    for (auto _ : state) {
        MemoryStreamRef stream(archive.bytes.Data(), archive.bytes.DataSize());
        PartedDataSet dataSet;
        dataSet.Load(stream, false, archive.atlas);
        points = dataSet.GetExpressors(nullptr)->size();
    }
    state.counters["points"] = static_cast<double>(points);
}

void BuildTables(benchmark::State& state, Archive& archive)
{
    for (auto _ : state) {
        state.PauseTiming();
        MemoryStreamRef stream(archive.bytes.Data(), archive.bytes.DataSize());
        PartedDataSet dataSet;
        dataSet.Load(stream, false, archive.atlas);
        state.ResumeTiming();
        dataSet.BuildTables();
        benchmark::DoNotOptimize(dataSet.GetExpressorGroups(nullptr));
    }
}

void Unzip(benchmark::State& state, const Archive& archive)
{
    bench::TimeProgramPerIteration(state, {"unzip", "-p", (kFiles / archive.name).string()});
}

void Register(Archive& archive, const std::string& prefix)
{
    benchmark::RegisterBenchmark((prefix + "/load").c_str(), [&](benchmark::State& s) { Load(s, archive); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark((prefix + "/inflate").c_str(), [&](benchmark::State& s) { Inflate(s, archive); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark((prefix + "/load_without_tables").c_str(),
                                 [&](benchmark::State& s) { LoadWithoutTables(s, archive); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark((prefix + "/structure_tables").c_str(),
                                 [&](benchmark::State& s) { BuildTables(s, archive); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark((prefix + "/unzip").c_str(), [&](benchmark::State& s) { Unzip(s, archive); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
}

void PrintRatios(const bench::TimeRecorder& recorder, const std::string& prefix)
{
    double unzip = recorder.Seconds(prefix + "/unzip");
    double inflate = recorder.Seconds(prefix + "/inflate");
    double withoutTables = recorder.Seconds(prefix + "/load_without_tables");
    bench::PrintRatio(prefix + ": load / unzip -p", recorder.Seconds(prefix + "/load"), unzip);
    bench::PrintRatio(prefix + ": inflate with ZipReader / unzip -p", inflate, unzip);
    bench::PrintRatio(prefix + ": table filling (load without tables - inflate) / unzip -p",
                      withoutTables > inflate ? withoutTables - inflate : 0.0, unzip);
    bench::PrintRatio(prefix + ": structure tables / unzip -p", recorder.Seconds(prefix + "/structure_tables"), unzip);
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    GenerateOnce();
    bench::AtlasesInCache atlases(kAtlases);
    Archive gene{"gene.zip", WholeFile(kFiles / "gene.zip"), AtlasSet::FindAtlasByProject("GENEB")};
    Archive projection{"projection.zip", WholeFile(kFiles / "projection.zip"), AtlasSet::FindAtlasByProject("0378")};
    if (!gene.atlas || !projection.atlas)
        throw std::runtime_error("The benchmark's atlases did not open.");
    // The first load of a projection set resamples the annotation onto its
    // grid, which the space then keeps: a cost of the first set only.
    for (Archive* archive : {&gene, &projection}) {
        MemoryStreamRef stream(archive->bytes.Data(), archive->bytes.DataSize());
        GeneExpression().Load(stream, false, archive->atlas);
    }
    Register(gene, "Gene");
    Register(projection, "Projection");

    bench::TimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    std::printf("\nRatios (1 is as fast as unzip -p on the same archive):\n");
    PrintRatios(recorder, "Gene");
    PrintRatios(recorder, "Projection");
    return 0;
}
