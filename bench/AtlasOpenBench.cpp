#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/StructureMeshSet.h"
#include "core/Folders.h"

#include "BenchSupport.h"
#include "HeapCounter.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

// Opening the large demo atlas: the scan, the atlas, its ontology with the
// spatial-object list (the demo is written as atlas 351, whose ontology load
// tests every structure's mesh files per space and extension), and the first
// space's full-scale annotation and Nissl volumes. The floor is reading the
// same two volume files with cat.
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

// Runs with a working directory whose "Atlases" folder is the cache, so the
// atlas set scans only the large demo atlas.
class AtlasesInCache
{
public:
    AtlasesInCache()
        : folder(fs::temp_directory_path() / ("corvane-atlas-bench-" + std::to_string(getpid())))
    {
        fs::create_directories(folder);
        fs::create_directory_symlink(kCache, folder / "Atlases");
        previous = fs::current_path();
        fs::current_path(folder);
        ResetFolderCaches();
    }
    ~AtlasesInCache()
    {
        fs::current_path(previous);
        fs::remove_all(folder);
        ResetFolderCaches();
    }

private:
    fs::path folder;
    fs::path previous;
};

void OpenAtlas(benchmark::State& state, bool cachedList)
{
    if (!MakeLargeAtlas()) {
        state.SkipWithError("the large demo atlas could not be written");
        return;
    }
    AtlasesInCache atlases;
    long long peakAboveStart = 0;
    for (auto _ : state) {
        if (!cachedList) {
            state.PauseTiming();
            fs::remove(kAtlas / "Local" / "SpatialObjectList");
            state.ResumeTiming();
        }
        long long start = heap::StartPeak();
        Atlas* atlas = AtlasSet::FindAtlas(351);
        if (!atlas) {
            state.SkipWithError("the large demo atlas did not open");
            break;
        }
        atlas->GetOntology();
        atlas->GetSpace(0)->LoadImages(nullptr, true, true);
        peakAboveStart = std::max(peakAboveStart, heap::peakBytes.load() - start);
        AtlasSet::DestroyInstance();
    }
    state.counters["peak_heap_MB"] = static_cast<double>(peakAboveStart) / (1024.0 * 1024.0);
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
    AtlasesInCache atlases;
    Atlas* atlas = AtlasSet::FindAtlas(351);
    BrainOntology* ontology = atlas->GetOntology();
    for (auto _ : state) {
        int found = 0;
        for (int i = 1; i < ontology->GetStructureCount(); ++i)
            found += StructureMeshSet::MeshFileExists(ontology->GetStructureByIndex(static_cast<unsigned>(i)), atlas);
        benchmark::DoNotOptimize(found);
    }
    state.counters["structures"] = ontology->GetStructureCount() - 1;
    AtlasSet::DestroyInstance();
}

void CatVolumes(benchmark::State& state)
{
    if (!MakeLargeAtlas()) {
        state.SkipWithError("the large demo atlas could not be written");
        return;
    }
    fs::path space = kAtlas / "Spaces" / "Reference";
    for (auto _ : state) {
        double seconds = bench::TimeProgram({"cat", (space / "Annotation").string(), (space / "Atlas").string()});
        if (seconds < 0) {
            state.SkipWithError("cat failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

BENCHMARK(OpenAtlasComputingMeshList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OpenAtlasWithCachedMeshList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MeshFileChecks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CatVolumes)->Unit(benchmark::kMillisecond)->UseManualTime();

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::TimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    double cat = recorder.Seconds("CatVolumes");
    bench::PrintRatio("open atlas (mesh list computed) / cat of its two volumes",
                      recorder.Seconds("OpenAtlasComputingMeshList"), cat);
    bench::PrintRatio("open atlas (mesh list cached) / cat of its two volumes",
                      recorder.Seconds("OpenAtlasWithCachedMeshList"), cat);
    benchmark::Shutdown();
    return 0;
}
