#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/StructureMeshSet.h"

#include "AtlasesInCache.h"
#include "InTurns.h"
#include "HeapCounter.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

// Opening the large demo atlas: the scan, the atlas, its ontology with the
// spatial-object list (the demo is written as atlas 351, whose ontology load
// tests every structure's mesh files per space and extension), and the first
// space's full-scale annotation and Nissl volumes. The floor is reading the
// same two volume files with cat, in turns with our opens and less cat's own
// start-up.
namespace {

namespace fs = std::filesystem;

const fs::path kCache = "/tmp/corvane-bench-cache/atlas-large";
const fs::path kAtlas = kCache / "Atlases" / "Large Demo";

bool MakeLargeAtlas()
{
    if (fs::exists(kAtlas / "Info.xml"))
        return true;
    std::printf("Writing the large demo atlas into %s (once)...\n", kCache.c_str());
    return bench::TimeProgram({CORVANE_BENCH_PYTHON, CORVANE_SOURCE_DIR "/tools/make-demo-atlas", "--large", "--id",
                               "351", "--name", "Large Demo", "--out", kCache.string()}) >= 0;
}

// Resident bytes of the process, which unlike the heap count also hold the
// volumes (they live on mappings of their own).
long long ResidentBytes()
{
    long long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// The scan, the atlas, its ontology and the first space's two volumes, all
// let go again; false when the atlas is not found. `residentGrowth`, when
// given, receives how much the resident size grew while the atlas was open.
bool Open(long long* residentGrowth = nullptr)
{
    long long residentBefore = residentGrowth ? ResidentBytes() : 0;
    Atlas* atlas = AtlasSet::FindAtlas(351);
    if (atlas) {
        atlas->GetOntology();
        atlas->GetSpace(0)->LoadImages(nullptr, true, true);
    }
    if (residentGrowth)
        *residentGrowth = ResidentBytes() - residentBefore;
    AtlasSet::DestroyInstance();
    return atlas != nullptr;
}

void OpenAtlas(benchmark::State& state, bool cachedList)
{
    if (!MakeLargeAtlas()) {
        state.SkipWithError("the large demo atlas could not be written");
        return;
    }
    bench::AtlasesInCache atlases(kCache);
    // The first open finds the files outside the page cache and, with a
    // cached list wanted, writes that list: untimed.
    long long residentGrowth = 0;
    if (!Open(&residentGrowth)) {
        state.SkipWithError("the large demo atlas did not open");
        return;
    }
    long long peakAboveStart = 0;
    for (auto _ : state) {
        if (!cachedList) {
            state.PauseTiming();
            fs::remove(kAtlas / "Local" / "SpatialObjectList");
            state.ResumeTiming();
        }
        long long start = heap::StartPeak();
        if (!Open()) {
            state.SkipWithError("the large demo atlas did not open");
            break;
        }
        peakAboveStart = std::max(peakAboveStart, heap::peakBytes.load() - start);
    }
    state.counters["peak_heap_MB"] = static_cast<double>(peakAboveStart) / (1024.0 * 1024.0);
    state.counters["resident_MB"] = static_cast<double>(residentGrowth) / (1024.0 * 1024.0);
}

void OpenAtlasComputingMeshList(benchmark::State& state)
{
    OpenAtlas(state, false);
}

void OpenAtlasWithCachedMeshList(benchmark::State& state)
{
    OpenAtlas(state, true);
}

void MeshFileChecks(benchmark::State& state)
{
    if (!MakeLargeAtlas()) {
        state.SkipWithError("the large demo atlas could not be written");
        return;
    }
    bench::AtlasesInCache atlases(kCache);
    Atlas* atlas = AtlasSet::FindAtlas(351);
    BrainOntology* ontology = atlas->GetOntology();
    auto checkAll = [&] {
        int found = 0;
        for (int i = 1; i < ontology->GetStructureCount(); ++i)
            found += StructureMeshSet::MeshFileExists(ontology->GetStructureByIndex(static_cast<unsigned>(i)), atlas);
        return found;
    };
    checkAll();
    for (auto _ : state)
        benchmark::DoNotOptimize(checkAll());
    state.counters["structures"] = ontology->GetStructureCount() - 1;
    AtlasSet::DestroyInstance();
}

std::vector<bench::Contestant> InTurns()
{
    fs::path space = kAtlas / "Spaces" / "Reference";
    return {
        {"cat of its two volumes", bench::ProgramWork({"cat", (space / "Annotation").string(), (space / "Atlas").string()},
                                                      {"cat", "/dev/null"})},
        {"open atlas (mesh list computed)",
         [timed = bench::Clocked([] { return Open(); })] {
             fs::remove(kAtlas / "Local" / "SpatialObjectList");
             return timed();
         }},
        {"open atlas (mesh list cached)", bench::Clocked([] { return Open(); })},
    };
}

std::vector<bench::Contestant> contestants = InTurns();

void OpenAndCatInTurns(benchmark::State& state)
{
    if (!MakeLargeAtlas()) {
        state.SkipWithError("the large demo atlas could not be written");
        return;
    }
    bench::AtlasesInCache atlases(kCache);
    bench::TakeTurns(state, contestants, 2);
}

BENCHMARK(OpenAtlasComputingMeshList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OpenAtlasWithCachedMeshList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MeshFileChecks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OpenAndCatInTurns)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    bench::PrintMedianRatios(contestants, 0, "cat of the two volumes, less its start-up");
    benchmark::Shutdown();
    return 0;
}
