// The microarray answer of 6 donors with 1,000 samples each and 100 probes,
// read in 4096-byte chunks as network chunks arrive, and the data sets built
// from it apart; the reading against json_verify (yajl's own checker, with
// comments allowed and strings unvalidated as in the JSON layer) on the same
// document, less its start-up, in turns within one run.
#include "InTurns.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "core/NetworkQueue.h"
#include "core/ThreadCall.h"
#include "data/BrainExpressionModel.h"
#include "data/MicroarrayFetcher.h"
#include "data/MicroarraySamplesReader.h"
#include "platform/PumpedGuiDispatcher.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kChunkSize = 4096;
constexpr int kDonors = 6;
constexpr int kSamplesPerDonor = 1000;
constexpr int kProbes = 100;

const fs::path kCache = "/tmp/corvane-bench-cache/microarray";
const fs::path kAtlas = kCache / "Atlases" / "Six Donors";

bool MakeAtlas()
{
    if (fs::exists(kAtlas / "Info.xml"))
        return true;
    return bench::TimeProgram({CORVANE_BENCH_PYTHON, CORVANE_SOURCE_DIR "/tools/make-demo-atlas", "--id", "351",
                               "--name", "Six Donors", "--spaces", "6", "--out", kCache.string()})
        >= 0;
}

// Samples of the six donors (space ids 1 to 6) interleaved, then the probes.
std::string Document()
{
    const int samples = kDonors * kSamplesPerDonor;
    std::string text = "{\"success\": true, \"samples\": [";
    for (int sample = 0; sample < samples; ++sample) {
        text += std::string(sample ? "," : "") + "\n{\"donor\": {\"id\": " + std::to_string(1 + sample % kDonors) +
                ", \"name\": \"H0351.2001\"}, \"sample\": {\"well\": " + std::to_string(100000 + sample) +
                ", \"mri\": [" + std::to_string(sample % 40) + ", " + std::to_string(sample % 50) + ", " +
                std::to_string(sample % 30) + "]}, \"structure\": {\"id\": " +
                std::to_string(7011 + 11 * (sample % 20)) + ", \"name\": \"paracentral lobule\"}}";
    }
    text += "], \"probes\": [";
    for (int probe = 0; probe < kProbes; ++probe) {
        std::string number = std::to_string(probe);
        text += std::string(probe ? "," : "") + "\n{\"id\": " + std::to_string(1023000 + probe) +
                ", \"name\": \"A_23_P" + number + "\", \"gene-id\": " + number + ", \"gene-symbol\": \"GABRA" +
                number + "\", \"gene-name\": \"gamma-aminobutyric acid receptor\", \"entrez-id\": " +
                std::to_string(14394 + probe) + ", \"expression_level\": [";
        for (int level = 0; level < samples; ++level)
            text += std::string(level ? ", " : "") + std::to_string((probe * 31 + level * 7) % 1300 / 100.0);
        text += "]}";
    }
    return text + "]}\n";
}

// The number of probes kept; -1 when the answer fails.
int ReadInChunks(const std::string& document)
{
    MicroarraySamplesReader reader({1, 2, 3, 4, 5, 6});
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(document.data());
    for (std::size_t at = 0; at < document.size(); at += kChunkSize)
        reader.Feed(bytes + at, static_cast<int>(std::min(kChunkSize, document.size() - at)), false);
    return reader.Feed(nullptr, 0, true) ? static_cast<int>(reader.GetProbes().size()) : -1;
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::string document = Document();
    const fs::path file = fs::temp_directory_path() / "corvane-microarray-bench.json";
    std::ofstream(file, std::ios::binary).write(document.data(), static_cast<std::streamsize>(document.size()));
    if (ReadInChunks(document) != kProbes) {
        std::fprintf(stderr, "the benchmark answer does not read\n");
        return 1;
    }

    std::vector<bench::Contestant> contestants = {
        bench::JsonVerify(file.string()),
        {"MicroarrayParse", bench::Warmed([&] { return ReadInChunks(document) == kProbes; })},
    };
    bench::RegisterInTurns("MicroarrayParse_and_json_verify_in_turns", contestants, 31, 1);

    std::unique_ptr<Atlas> atlas;
    if (MakeAtlas())
        atlas = std::make_unique<Atlas>(kAtlas.string());
    // The fetcher is given the answer whole, as a transfer that keeps the
    // body would hand it over; its own request, to a closed port, is
    // cancelled first. Every iteration builds the data sets into a model of
    // its own, with a probe to find; making and dropping the model is not
    // timed.
    auto guiLoop = std::make_shared<PumpedGuiDispatcher>();
    ThreadCall::SetMainDispatcher(guiLoop);
    std::unique_ptr<MicroarrayFetcher> fetcher;
    if (atlas) {
        fetcher = std::make_unique<MicroarrayFetcher>("http://127.0.0.1:9/", atlas.get(), 1, 100000 + 6 * 999, 0,
                                                      nullptr);
        fetcher->Cancel();
        fetcher->DownloadComplete(reinterpret_cast<const unsigned char*>(document.data()),
                                  static_cast<int>(document.size()));
    }
    benchmark::RegisterBenchmark("CreateExpression", [&](benchmark::State& state) {
        if (!fetcher) {
            state.SkipWithError("no atlas");
            return;
        }
        for (auto _ : state) {
            state.PauseTiming();
            auto model = std::make_unique<BrainExpressionModel>(atlas.get());
            state.ResumeTiming();
            fetcher->CreateExpression(model.get());
            benchmark::DoNotOptimize(model->GetGeneCount());
            // A model saves its preferences to disk as it goes, which is
            // no part of building the data sets.
            state.PauseTiming();
            model.reset();
            state.ResumeTiming();
        }
    })->Unit(benchmark::kMillisecond)->UseRealTime();

    bench::TimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    fs::remove(file);
    guiLoop->PumpUntil([] { return NetworkQueue::Instance()->GetWorkerCount() == 0; }, std::chrono::seconds(5));
    NetworkQueue::Instance()->ShutDown(std::chrono::seconds(5));
    ThreadCall::SetMainDispatcher(nullptr);
    fs::remove(file.string() + ".empty");
    bench::PrintMedianRatios(contestants, 0, "json_verify, less its start-up");
    bench::PrintRatio("CreateExpression / json_verify", recorder.Seconds("CreateExpression"), contestants[0].Median());
    return 0;
}
