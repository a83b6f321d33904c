// Downloading 100 MB from a loopback server through NetFile, with the
// benchmark's thread playing the GUI loop, against the curl program fetching
// the same URL in turns within the same run; the ratios of the medians to
// curl's own transfer time are printed at the end.

#include "InTurns.h"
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
#include <memory>
#include <optional>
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

// The GUI loop the downloads report to, and why the last one failed.
std::shared_ptr<PumpedGuiDispatcher> guiLoop;
std::string failure;

// One of our downloads.
bench::Contestant::Timer Downloading(const std::string& (*url)(), bool accumulate)
{
    return bench::Clocked([url, accumulate] { return Download(*guiLoop, url(), accumulate, failure); });
}

// The seconds curl reports for its own transfer, without its start-up.
std::optional<double> CurlTransferSeconds()
{
    std::string output = bench::ProgramOutput("curl --silent --fail --output /dev/null --write-out '%{time_total}' '" +
                                              Blob().url + "'");
    double seconds = std::atof(output.c_str());
    if (seconds <= 0.0)
        return std::nullopt;
    return seconds;
}

const std::string& BlobUrl()
{
    return Blob().url;
}

const std::string& ChunkedUrl()
{
    return Blob().chunkedUrl;
}

std::vector<bench::Contestant> contestants = {
    {"curl's own transfer", CurlTransferSeconds},
    {"accumulating NetFile", Downloading(BlobUrl, true)},
    {"accumulating NetFile, no Content-Length", Downloading(ChunkedUrl, true)},
    {"streaming NetFile", Downloading(BlobUrl, false)},
};

// The iteration's time is our accumulating download's. A first untimed
// round starts libcurl, the server's threads and the curl program's page
// cache.
void AlternatingWithCurl(benchmark::State& state)
{
    guiLoop = std::make_shared<PumpedGuiDispatcher>();
    ThreadCall::SetMainDispatcher(guiLoop);
    bench::TakeTurns(state, contestants, 1);
    if (!failure.empty())
        std::fprintf(stderr, "download failed: %s\n", failure.c_str());
    NetworkQueue::Instance()->ShutDown(5s);
    NetworkQueue::DestroyInstance();
    ThreadCall::SetMainDispatcher(nullptr);
    guiLoop.reset();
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

    bench::PrintMedianRatios(contestants, 0, "curl's own transfer, curl -w %{time_total}");
    return 0;
}
