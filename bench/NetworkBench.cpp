// Downloading 100 MB from a loopback server through NetFile, with the
// benchmark's thread playing the GUI loop, against the curl program fetching
// the same URL in the same run.

#include "core/NetEventListener.h"
#include "core/NetFile.h"
#include "core/NetworkQueue.h"
#include "core/ThreadCall.h"
#include "platform/PumpedGuiDispatcher.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <string>
#include <thread>

extern char** environ;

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

void NetFileDownload(benchmark::State& state, bool accumulate)
{
    const std::string& url = Blob().url;
    auto guiLoop = std::make_shared<PumpedGuiDispatcher>();
    ThreadCall::SetMainDispatcher(guiLoop);
    for (auto _ : state) {
        CountingListener listener;
        NetFile::Open(url, &listener, accumulate);
        guiLoop->PumpUntil([&] { return listener.finished; }, 120s);
        if (!listener.failure.empty() || listener.received != kBytes) {
            state.SkipWithError(("download failed: " + listener.failure).c_str());
            break;
        }
    }
    NetworkQueue::Instance()->ShutDown(5s);
    NetworkQueue::DestroyInstance();
    ThreadCall::SetMainDispatcher(nullptr);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}

// The cost of one worker-to-GUI round trip, which every chunk pays.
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
    std::string url = Blob().url;
    std::vector<std::string> command = {"curl", "--silent", "--fail", "--output", "/dev/null", url};
    std::vector<char*> arguments;
    for (std::string& argument : command)
        arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    for (auto _ : state) {
        pid_t child = 0;
        int status = 0;
        if (posix_spawnp(&child, "curl", nullptr, nullptr, arguments.data(), environ) != 0 ||
            waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("curl did not run");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}

}

BENCHMARK_CAPTURE(NetFileDownload, accumulating, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(NetFileDownload, streaming, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(HandOff)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CurlProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
