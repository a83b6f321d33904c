// The expression model and the microarray data set:
// - a window's model with 10 listeners takes 200 data sets and lets them go
//   again, from the front (every removal moves the rest) and from the back;
// - a microarray data set of 4,000 samples spread over the 6 spaces of an
//   atlas, one per donor, is built as the microarray fetcher builds it.
// Each reports its peak of live heap bytes above what was live before it.
//
// The demo atlas (6 spaces) is made once and kept in a cache folder under
// /tmp; the user's settings go to a folder there too, never to the real ones.
#include "BenchSupport.h"
#include "HeapCounter.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/PointSet.h"
#include "core/UserPreferences.h"
#include "data/BrainExpressionModel.h"
#include "data/BrainExpressionModelListener.h"
#include "data/GeneExpression.h"
#include "data/MicroarrayExpression.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kCache = "/tmp/corvane-bench-cache/model";
const fs::path kAtlasFolder = kCache / "Atlases" / "Donor Brain";
constexpr int kSpaces = 6;
constexpr int kDataSets = 200;
constexpr int kListeners = 10;
constexpr int kSamples = 4000;

Atlas* DonorAtlas()
{
    static std::unique_ptr<Atlas> atlas;
    if (atlas)
        return atlas.get();
    if (!fs::exists(kAtlasFolder / "Info.xml")) {
        std::printf("Writing the model benchmark's atlas into %s once...\n", kCache.c_str());
        if (bench::TimeProgram({CORVANE_BENCH_PYTHON, CORVANE_SOURCE_DIR "/tools/make-demo-atlas", "--out",
                                kCache.string(), "--name", "Donor Brain", "--spaces", std::to_string(kSpaces)})
            < 0)
            return nullptr;
    }
    atlas = std::make_unique<Atlas>(kAtlasFolder.string());
    atlas->GetOntology();
    return atlas.get();
}

class CountingListener : public BrainExpressionModelListener
{
public:
    void OnModelChanged(int, BrainExpressionModel*, int) override { ++events; }
    long long events = 0;
};

void AddAndRemoveDataSets(benchmark::State& state, bool fromFront)
{
    Atlas* atlas = DonorAtlas();
    if (!atlas) {
        state.SkipWithError("the benchmark's atlas could not be written");
        return;
    }
    std::vector<std::shared_ptr<GeneExpression>> dataSets;
    for (int i = 0; i < kDataSets; ++i) {
        auto dataSet = std::make_shared<GeneExpression>();
        dataSet->id = i + 1;
        dataSet->AddSpace(atlas->GetSpace(static_cast<unsigned>(i % kSpaces)));
        dataSets.push_back(dataSet);
    }
    BrainExpressionModel model(atlas);
    std::vector<CountingListener> listeners(kListeners);
    for (CountingListener& listener : listeners)
        model.AddListener(&listener);

    auto addAndRemoveAll = [&] {
        for (const std::shared_ptr<GeneExpression>& dataSet : dataSets)
            model.AddGene(dataSet, true);
        for (int i = kDataSets - 1; i >= 0; --i)
            model.RemoveGene(fromFront ? 0 : i);
    };
    // Untimed: the first round grows the model's lists, which later ones reuse.
    addAndRemoveAll();
    const long long warmUpEvents = listeners.front().events;

    long long peakAboveStart = 0;
    for (auto _ : state) {
        long long start = heap::StartPeak();
        addAndRemoveAll();
        peakAboveStart = std::max(peakAboveStart, heap::peakBytes.load() - start);
    }
    state.counters["events"] =
        static_cast<double>(listeners.front().events - warmUpEvents) / static_cast<double>(state.iterations());
    state.counters["peak_heap_kB"] = static_cast<double>(peakAboveStart) / 1024.0;
}

void AddAndRemoveFromTheFront(benchmark::State& state)
{
    AddAndRemoveDataSets(state, true);
}

void AddAndRemoveFromTheBack(benchmark::State& state)
{
    AddAndRemoveDataSets(state, false);
}

// Donor samples as the data service lists them: positions inside the view
// grid, structures of the ontology (a few without one, looked up in the
// annotation), unique well ids, a level for each, some of them missing.
struct DonorSamples
{
    std::shared_ptr<PointSet> points = std::make_shared<PointSet>();
    std::vector<float> levels;
};

std::vector<DonorSamples> MakeSamples(Atlas* atlas)
{
    std::mt19937 random(4000);
    const BrainOntology* ontology = atlas->GetOntology();
    std::vector<DonorSamples> donors(kSpaces);
    for (int i = 0; i < kSamples; ++i) {
        AtlasSpace* space = atlas->GetSpace(static_cast<unsigned>(i % kSpaces));
        DonorSamples& donor = donors[static_cast<std::size_t>(i % kSpaces)];
        const unsigned* size = space->GetDimensions();
        SamplePoint sample;
        sample.x = std::uniform_real_distribution<float>(0.0f, static_cast<float>(size[0]))(random);
        sample.y = std::uniform_real_distribution<float>(0.0f, static_cast<float>(size[1]))(random);
        sample.z = std::uniform_real_distribution<float>(0.0f, static_cast<float>(size[2]))(random);
        sample.index = static_cast<int>(donor.levels.size());
        sample.id = 100000 + i;
        int structure = std::uniform_int_distribution<int>(0, ontology->GetStructureCount() - 1)(random);
        sample.structureId = structure == 0 ? 0 : ontology->GetStructureByIndex(static_cast<unsigned>(structure))->databaseId;
        donor.points->GetPoints().push_back(sample);
        donor.levels.push_back(i % 97 == 0 ? std::numeric_limits<float>::infinity()
                                           : std::uniform_real_distribution<float>(1.0f, 14.0f)(random));
    }
    return donors;
}

void BuildMicroarrayDataSet(benchmark::State& state)
{
    Atlas* atlas = DonorAtlas();
    if (!atlas) {
        state.SkipWithError("the benchmark's atlas could not be written");
        return;
    }
    std::vector<DonorSamples> donors = MakeSamples(atlas);
    auto build = [&] {
        auto probe = std::make_unique<MicroarrayExpression>("gene", "SYM", "A_23_P1", 1, 2, 3);
        for (int k = 0; k < kSpaces; ++k) {
            DonorSamples& donor = donors[static_cast<std::size_t>(k)];
            probe->SetSampleValues(donor.levels.data(), donor.points, atlas->GetSpace(static_cast<unsigned>(k)));
        }
        return probe;
    };
    // Each space's annotation grid is made once for the atlas, not per data set.
    build();

    long long peakAboveStart = 0;
    long long kept = 0;
    for (auto _ : state) {
        long long start = heap::StartPeak();
        std::unique_ptr<MicroarrayExpression> probe = build();
        peakAboveStart = std::max(peakAboveStart, heap::peakBytes.load() - start);
        kept = heap::liveBytes.load() - start;
        benchmark::DoNotOptimize(probe.get());
    }
    state.counters["peak_heap_kB"] = static_cast<double>(peakAboveStart) / 1024.0;
    state.counters["kept_heap_kB"] = static_cast<double>(kept) / 1024.0;
}

BENCHMARK(AddAndRemoveFromTheFront)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(AddAndRemoveFromTheBack)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BuildMicroarrayDataSet)->Unit(benchmark::kMillisecond)->UseRealTime();

}

int main(int argc, char** argv)
{
    fs::create_directories(kCache / "config");
    setenv("XDG_CONFIG_HOME", (kCache / "config").c_str(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    UserPreferences::DestroyInstance();
    return 0;
}
