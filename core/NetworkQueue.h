#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class CurlTransfer;

// The process-wide request queue: at most five transfers run at once, the
// others wait and start in the order they were asked for. One recursive lock
// guards both lists for the whole of each operation, including a worker's
// start.
//
// Each running worker holds a reference to the queue, so the queue outlives
// its workers even after DestroyInstance.
//
// Transfers that shut-down stops are not deleted: their clients still hold
// them and may cancel them later (a window's destructor at exit does), so the
// queue keeps them until it goes.
class NetworkQueue : public std::enable_shared_from_this<NetworkQueue>
{
public:
    static constexpr std::size_t kMaxRunning = 5;

    static NetworkQueue* Instance();
    // At exit, after ShutDown and once every client has gone; and between
    // tests.
    static void DestroyInstance();

    ~NetworkQueue();
    NetworkQueue(const NetworkQueue&) = delete;
    NetworkQueue& operator=(const NetworkQueue&) = delete;

    void Add(CurlTransfer* transfer);
    // Its client cancelled the transfer: takes it out; a running one makes
    // room for the oldest waiting one. True when it was waiting: it never
    // started, and never will.
    bool Remove(CurlTransfer* transfer);
    // The worker's transfer has ended: takes it out. True when the worker
    // deletes it; false when shut-down stopped it and the queue keeps it for
    // its client.
    bool Finish(CurlTransfer* transfer);

    // The program's exit: every running transfer is stopped, dispatching to
    // the GUI thread stops so that no worker waits for it, and then the
    // workers get up to `wait` to end. Waiting transfers and those opened
    // later never start. A client may still cancel any of them.
    // True when every worker has ended.
    bool ShutDown(std::chrono::milliseconds wait);

    // Workers alive, running or finishing after a cancel.
    int GetWorkerCount() const;

    // Kept by CurlTransfer::Start and its worker.
    void WorkerStarted();
    void WorkerEnded();

private:
    NetworkQueue() = default;

    void StartWaiting();

    std::recursive_mutex mutex;
    std::vector<CurlTransfer*> running;
    std::deque<CurlTransfer*> waiting;
    std::vector<CurlTransfer*> stopped;  // ended after shut-down, kept for their clients
    bool shutDown = false;

    mutable std::mutex workersMutex;
    std::condition_variable workersEnded;
    int workers = 0;
};
