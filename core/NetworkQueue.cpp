/*
 * Keeps the single shared request queue and moves transfers between the waiting, running and
 * stopped lists under one lock. Add, Remove and Finish each refill free running slots through
 * StartWaiting. A separate lock and condition variable count the live workers, so that ShutDown
 * can wait for them.
 */
#include "core/NetworkQueue.h"

#include "core/CurlTransfer.h"
#include "core/ThreadCall.h"

#include <algorithm>

namespace {

std::mutex instanceMutex;
std::shared_ptr<NetworkQueue> instance;

}

NetworkQueue* NetworkQueue::Instance()
{
    std::lock_guard lock(instanceMutex);
    if (!instance)
        instance.reset(new NetworkQueue);
    return instance.get();
}

void NetworkQueue::DestroyInstance()
{
    // released is declared before the lock, so it is destroyed after the lock is released; if this
    // held the last reference, the queue's destructor runs without instanceMutex held.
    std::shared_ptr<NetworkQueue> released;
    std::lock_guard lock(instanceMutex);
    released.swap(instance);
}

NetworkQueue::~NetworkQueue()
{
    // No transfer is running: a running one's worker keeps the queue alive.
    for (CurlTransfer* transfer : waiting)
        delete transfer;
    for (CurlTransfer* transfer : stopped)
        delete transfer;
}

void NetworkQueue::Add(CurlTransfer* transfer)
{
    std::lock_guard lock(mutex);
    waiting.push_back(transfer);
    StartWaiting();
}

bool NetworkQueue::Remove(CurlTransfer* transfer)
{
    std::lock_guard lock(mutex);
    auto found = std::find(running.begin(), running.end(), transfer);
    if (found != running.end()) {
        running.erase(found);
        StartWaiting();
        return false;
    }
    auto removed = std::remove(waiting.begin(), waiting.end(), transfer);
    bool wasWaiting = removed != waiting.end();
    waiting.erase(removed, waiting.end());
    return wasWaiting;
}

bool NetworkQueue::Finish(CurlTransfer* transfer)
{
    std::lock_guard lock(mutex);
    auto found = std::find(running.begin(), running.end(), transfer);
    if (found == running.end())
        return true;  // its client cancelled it and let it go
    running.erase(found);
    if (shutDown) {
        stopped.push_back(transfer);
        return false;
    }
    StartWaiting();
    return true;
}

bool NetworkQueue::ShutDown(std::chrono::milliseconds wait)
{
    {
        std::lock_guard lock(mutex);
        shutDown = true;
        // Stop runs under the queue lock, so Finish cannot take a transfer out of running while it
        // is being stopped.
        for (CurlTransfer* transfer : running)
            transfer->Stop();
    }
    ThreadCall::StopDispatching();
    std::unique_lock lock(workersMutex);
    return workersEnded.wait_for(lock, wait, [this] { return workers == 0; });
}

int NetworkQueue::GetWorkerCount() const
{
    std::lock_guard lock(workersMutex);
    return workers;
}

void NetworkQueue::WorkerStarted()
{
    std::lock_guard lock(workersMutex);
    ++workers;
}

void NetworkQueue::WorkerEnded()
{
    std::lock_guard lock(workersMutex);
    --workers;
    workersEnded.notify_all();
}

void NetworkQueue::StartWaiting()
{
    // Starting ends when five transfers run, shut-down has begun, nothing waits or a start fails;
    // for example, with five running, Add only queues the transfer.
    while (!shutDown && running.size() < kMaxRunning && !waiting.empty()) {
        CurlTransfer* next = waiting.front();
        waiting.pop_front();
        // Pushing before Start means that on a failed start, pop_back removes exactly this
        // transfer and push_front returns it to the head, which keeps request order.
        running.push_back(next);
        try {
            next->Start(shared_from_this());
        } catch (...) {
            // No thread to be had: it waits for the next transfer to end.
            running.pop_back();
            waiting.push_front(next);
            return;
        }
    }
}
