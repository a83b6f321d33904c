#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

// An HTTP server on 127.0.0.1 in the test's own process. Register answers on
// Handlers(), then Start. A handler may Hold its answer until the test
// releases it, to play a slow or dead server; stopping the server releases
// every held answer.
class LoopbackHttpServer
{
public:
    // Plain HTTP.
    LoopbackHttpServer();
    // HTTPS with the given PEM files.
    LoopbackHttpServer(const std::string& certificateFile, const std::string& keyFile);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    httplib::Server& Handlers() { return *server; }
    void Start();
    void Stop();

    // The scheme, address and port, followed by the target ("/path?query").
    std::string Url(const std::string& target) const;

    // For handlers: blocks until Release(key), ReleaseAll or Stop.
    void Hold(const std::string& key);
    void Release(const std::string& key);
    void ReleaseAll();
    // The keys of held answers in the order they arrived, released or not.
    std::vector<std::string> HeldArrivals() const;
    // Until at least `count` answers have been held since the start.
    bool WaitForHeldArrivals(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    std::unique_ptr<httplib::Server> server;
    std::string scheme;
    int port = 0;
    std::thread listener;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::set<std::string> released;
    bool releasedAll = false;
    std::vector<std::string> arrivals;
};
