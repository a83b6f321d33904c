// Downloading 100 MB from a loopback server through NetFile, with the
// benchmark's thread playing the GUI loop, against the curl program fetching
// the same URL in turns within the same run; the ratios of the medians to
// curl's own transfer time are printed at the end.

#include "BenchSupport.h"
#include "core/NetEventListener.h"
#include "core/NetFile.h"
#include "core/NetworkQueue.h"
#include "core/ThreadCall.h"
#include "platform/PumpedGuiDispatcher.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kBytes = 100 * 1024 * 1024;

class BlobServer
{
public:
    BlobServer() : pattern(64 * 1024, 'x')
    {
        std::signal(SIGPIPE, SIG_IGN);
        server.Get("/blob", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(kBytes, "application/octet-stream",
                                          [this](std::size_t, std::size_t length, httplib::DataSink& sink) {
                                              return sink.write(pattern.data(), std::min(length, pattern.size()));
                                          });
        });
        // The same bytes without a Content-Length.
        server.Get("/chunked", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/octet-stream",
                                                  [this](std::size_t offset, httplib::DataSink& sink) {
                                                      if (offset >= kBytes)
                                                          sink.done();
                                                      else
                                                          sink.write(pattern.data(),
                                                                     std::min(kBytes - offset, pattern.size()));
                                                      return true;
                                                  });
        });
        int port = server.bind_to_any_port("127.0.0.1");
        url = "http://127.0.0.1:" + std::to_string(port) + "/blob";
        chunkedUrl = "http://127.0.0.1:" + std::to_string(port) + "/chunked";
        thread = std::thread([this] { server.listen_after_bind(); });
    }

    ~BlobServer()
    {
        server.stop();
        thread.join();
    }

    std::string url;
    std::string chunkedUrl;

private:
    std::string pattern;
    httplib::Server server;
    std::thread thread;
};

BlobServer& Blob()
{
    static BlobServer server;
    return server;
}

class CountingListener : public NetEventListener
{
public:
    void HeadersReceived(const std::string&, int) override {}
    void DataReceived(const unsigned char* chunk, int length) override
    {
        if (chunk)
            benchmark::DoNotOptimize(chunk[length - 1]);
        received += length;
    }
    void DownloadComplete(const unsigned char* data, int length) override
    {
        if (data)
            benchmark::DoNotOptimize(data[length - 1]);
        finished = true;
    }
    void DownloadFailed(const std::string& text) override
    {
        failure = text;
        finished = true;
    }

    std::size_t received = 0;
    bool finished = false;
    std::string failure;
};

// True when the whole body arrived. Returns once the worker has ended too,
// as curl's process has, so that no download overlaps the next.
bool Download(PumpedGuiDispatcher& guiLoop, const std::string& url, bool accumulate, std::string& failure)
{
    CountingListener listener;
    NetFile::Open(url, &listener, accumulate);
    guiLoop.PumpUntil([&] { return listener.finished && NetworkQueue::Instance()->GetWorkerCount() == 0; }, 120s);
    failure = listener.failure;
    return listener.failure.empty() && listener.received == kBytes;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Seconds of one of our downloads; -1 when it failed.
double TimeDownload(PumpedGuiDispatcher& guiLoop, const std::string& url, bool accumulate, std::string& failure)
{
    auto start = std::chrono::steady_clock::now();
    if (!Download(guiLoop, url, accumulate, failure))
        return -1.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The seconds curl reports for its own transfer, without its start-up; -1
// when it failed.
double CurlTransferSeconds()
{
    std::string output = bench::ProgramOutput("curl --silent --fail --output /dev/null --write-out '%{time_total}' '" +
                                              Blob().url + "'");
    double seconds = std::atof(output.c_str());
    return seconds > 0.0 ? seconds : -1.0;
}

// One way of fetching the 100 MB, its times and their median.
struct Contestant
{
    using Timer = std::function<double(PumpedGuiDispatcher&, std::string&)>;
    Contestant(const char* label, Timer time) : label(label), time(std::move(time)) {}

    const char* label;
    Timer time;
    std::vector<double> seconds;
    double median = 0.0;
};

std::vector<Contestant> contestants = {
    {"curl's own transfer", [](PumpedGuiDispatcher&, std::string&) { return CurlTransferSeconds(); }},
    {"accumulating NetFile",
     [](PumpedGuiDispatcher& guiLoop, std::string& failure) { return TimeDownload(guiLoop, Blob().url, true, failure); }},
    {"accumulating NetFile, no Content-Length",
     [](PumpedGuiDispatcher& guiLoop, std::string& failure) {
         return TimeDownload(guiLoop, Blob().chunkedUrl, true, failure);
     }},
    {"streaming NetFile",
     [](PumpedGuiDispatcher& guiLoop, std::string& failure) { return TimeDownload(guiLoop, Blob().url, false, failure); }},
};

// The contestants take turns within each iteration, so that a slower or
// faster spell of the machine falls on all of them; the medians are kept for
// the ratios. The iteration's time is our accumulating download's.
void AlternatingWithCurl(benchmark::State& state)
{
    auto guiLoop = std::make_shared<PumpedGuiDispatcher>();
    ThreadCall::SetMainDispatcher(guiLoop);
    std::string failure;
    // A first untimed round starts libcurl, the server's threads and the
    // curl program's page cache.
    bool works = true;
    for (Contestant& contestant : contestants)
        works = works && contestant.time(*guiLoop, failure) > 0.0;
    for (auto _ : state) {
        for (Contestant& contestant : contestants) {
            double seconds = works ? contestant.time(*guiLoop, failure) : -1.0;
            works = seconds > 0.0;
            contestant.seconds.push_back(seconds);
        }
        if (!works) {
            state.SkipWithError(("download failed: " + failure).c_str());
            break;
        }
        state.SetIterationTime(contestants[1].seconds.back());
    }
    NetworkQueue::Instance()->ShutDown(5s);
    NetworkQueue::DestroyInstance();
    ThreadCall::SetMainDispatcher(nullptr);
    for (Contestant& contestant : contestants)
        contestant.median = Median(contestant.seconds);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}

// The cost of one worker-to-GUI round trip, which every batch of chunks pays.
void HandOff(benchmark::State& state)
{
    auto guiLoop = std::make_shared<PumpedGuiDispatcher>();
    std::atomic<bool> stop{false};
    std::atomic<long> runs{0};
    std::thread worker([&] {
        std::function<void()> call = [&] { ++runs; };
        while (!stop)
            guiLoop->RunOnGuiThread(call);
    });
    for (auto _ : state) {
        long target = runs + 1000;
        guiLoop->PumpUntil([&] { return runs >= target; }, 60s);
    }
    stop = true;
    guiLoop->ShutDown();
    worker.join();
    state.SetItemsProcessed(state.iterations() * 1000);
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("AlternatingWithCurl", AlternatingWithCurl)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(15);
    benchmark::RegisterBenchmark("HandOff", HandOff)->Unit(benchmark::kMillisecond)->UseRealTime();

    benchmark::ConsoleReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nMedians, and their ratios to curl's own transfer (curl -w %%{time_total}):\n");
    for (const Contestant& contestant : contestants)
        std::printf("%-60s %8.1f ms\n", contestant.label, contestant.median * 1e3);
    for (std::size_t i = 1; i < contestants.size(); ++i)
        bench::PrintRatio(std::string(contestants[i].label) + " / curl", contestants[i].median, contestants[0].median);
    return 0;
}
