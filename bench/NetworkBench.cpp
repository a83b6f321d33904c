// Downloading 100 MB from a loopback server through NetFile, with the
// benchmark's thread playing the GUI loop, against the curl program fetching
// the same URL in the same run; the ratios to curl are printed at the end.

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
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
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
        int port = server.bind_to_any_port("127.0.0.1");
        url = "http://127.0.0.1:" + std::to_string(port) + "/blob";
        thread = std::thread([this] { server.listen_after_bind(); });
    }

    ~BlobServer()
    {
        server.stop();
        thread.join();
    }

    std::string url;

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
bool Download(PumpedGuiDispatcher& guiLoop, bool accumulate, std::string& failure)
{
    CountingListener listener;
    NetFile::Open(Blob().url, &listener, accumulate);
    guiLoop.PumpUntil([&] { return listener.finished && NetworkQueue::Instance()->GetWorkerCount() == 0; }, 120s);
    failure = listener.failure;
    return listener.failure.empty() && listener.received == kBytes;
}

void NetFileDownload(benchmark::State& state, bool accumulate)
{
    auto guiLoop = std::make_shared<PumpedGuiDispatcher>();
    ThreadCall::SetMainDispatcher(guiLoop);
    std::string failure;
    // The first download also starts libcurl and the server's threads.
    bool works = Download(*guiLoop, accumulate, failure);
    for (auto _ : state) {
        if (!works || !Download(*guiLoop, accumulate, failure)) {
            state.SkipWithError(("download failed: " + failure).c_str());
            break;
        }
    }
    NetworkQueue::Instance()->ShutDown(5s);
    NetworkQueue::DestroyInstance();
    ThreadCall::SetMainDispatcher(nullptr);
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

void CurlProgram(benchmark::State& state)
{
    std::vector<std::string> command = {"curl", "--silent", "--fail", "--output", "/dev/null", Blob().url};
    // Untimed, so that the program and its libraries are in the page cache.
    if (bench::TimeProgram(command) < 0.0) {
        state.SkipWithError("curl did not run");
        return;
    }
    bench::TimeProgramPerIteration(state, command);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}

}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("NetFileDownload/accumulating", NetFileDownload, true)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("NetFileDownload/streaming", NetFileDownload, false)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("HandOff", HandOff)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("CurlProgram", CurlProgram)->Unit(benchmark::kMillisecond)->UseManualTime();

    bench::TimeRecorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    bench::PrintRatiosTo(recorder, "CurlProgram", "curl",
                         {{"accumulating NetFile / curl -o /dev/null", "NetFileDownload/accumulating"},
                          {"streaming NetFile / curl -o /dev/null", "NetFileDownload/streaming"}});
    return 0;
}
