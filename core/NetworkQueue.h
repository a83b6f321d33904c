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
class NetworkQueue : public std::enable_shared_from_this<NetworkQueue>
{
public:
    static constexpr std::size_t kMaxRunning = 5;

    static NetworkQueue* Instance();
    // At exit, after ShutDown; and between tests.
    static void DestroyInstance();

    ~NetworkQueue();
    NetworkQueue(const NetworkQueue&) = delete;
    NetworkQueue& operator=(const NetworkQueue&) = delete;

    void Add(CurlTransfer* transfer);
    // Takes the transfer out; a running one makes room for the oldest waiting
    // one. True when it was waiting: it never started, and never will.
    bool Remove(CurlTransfer* transfer);
    // Cancels every running transfer, then every waiting one.
    void CancelAll();

    // The program's exit: every transfer is cancelled, dispatching to the GUI
    // thread stops so that no worker waits for it, and then the workers get
    // up to `wait` to end. Transfers opened later wait and never start.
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
    bool shutDown = false;

    mutable std::mutex workersMutex;
    std::condition_variable workersEnded;
    int workers = 0;
};
