#include "support/LoopbackHttpServer.h"

#include <chrono>
#include <csignal>
#include <stdexcept>

namespace {

void PrepareServer(httplib::Server& server)
{
    // Writing to a client that has gone must not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    // Enough threads that every held answer and the tests' next requests
    // are served at once.
    server.new_task_queue = [] { return new httplib::ThreadPool(16); };
    server.set_keep_alive_max_count(1);
}

}

LoopbackHttpServer::LoopbackHttpServer() : server(std::make_unique<httplib::Server>()), scheme("http")
{
    PrepareServer(*server);
}

LoopbackHttpServer::LoopbackHttpServer(const std::string& certificateFile, const std::string& keyFile)
    : server(std::make_unique<httplib::SSLServer>(certificateFile.c_str(), keyFile.c_str())), scheme("https")
{
    if (!server->is_valid())
        throw std::runtime_error("The HTTPS test server could not load its certificate.");
    PrepareServer(*server);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    Stop();
}

void LoopbackHttpServer::Start()
{
    port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0)
        throw std::runtime_error("The test server could not bind a loopback port.");
    listener = std::thread([this] { server->listen_after_bind(); });
    // httplib's stop() does nothing until the listening loop runs: a server
    // stopped right after its start would otherwise keep listening, and
    // Stop() would wait for it for ever.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!server->is_running()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("The test server did not start listening.");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void LoopbackHttpServer::Stop()
{
    ReleaseAll();
    if (listener.joinable()) {
        server->stop();
        listener.join();
    }
}

std::string LoopbackHttpServer::Url(const std::string& target) const
{
    return scheme + "://127.0.0.1:" + std::to_string(port) + target;
}

void LoopbackHttpServer::Hold(const std::string& key)
{
    std::unique_lock lock(mutex);
    arrivals.push_back(key);
    changed.notify_all();
    changed.wait(lock, [&] { return releasedAll || released.count(key) > 0; });
}

void LoopbackHttpServer::Release(const std::string& key)
{
    std::lock_guard lock(mutex);
    released.insert(key);
    changed.notify_all();
}

void LoopbackHttpServer::ReleaseAll()
{
    std::lock_guard lock(mutex);
    releasedAll = true;
    changed.notify_all();
}

std::vector<std::string> LoopbackHttpServer::HeldArrivals() const
{
    std::lock_guard lock(mutex);
    return arrivals;
}

bool LoopbackHttpServer::WaitForHeldArrivals(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, [&] { return arrivals.size() >= count; });
}
