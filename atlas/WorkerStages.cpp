/*
 * Runs stages over the calling thread plus extra threads, sharing each stage's items in chunks
 * through an atomic counter, with a barrier between stages.
 */
#include "atlas/WorkerStages.h"

#include <algorithm>
#include <barrier>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Chunks per worker: enough for the others to make up for a late one.
constexpr std::ptrdiff_t kChunksPerWorker = 8;

int WorkerCount(int requested)
{
    if (requested > 0)
        return requested;
    int processors = static_cast<int>(std::thread::hardware_concurrency());
    return processors > 0 ? processors : 1;
}

}

StageItems::StageItems(std::ptrdiff_t count, std::ptrdiff_t chunk)
    : count(count),
      chunk(std::max<std::ptrdiff_t>(1, chunk))
{
}

bool StageItems::Next(std::ptrdiff_t* first, std::ptrdiff_t* end)
{
    std::ptrdiff_t start = next.fetch_add(chunk, std::memory_order_relaxed);
    if (start >= count)
        return false;
    *first = start;
    *end = std::min(count, start + chunk);
    return true;
}

void RunStagesOnWorkers(const std::vector<WorkStage>& stages, int threadCount)
{
    std::ptrdiff_t mostItems = 0;
    for (const WorkStage& stage : stages)
        mostItems = std::max(mostItems, stage.itemCount);
    // Never more workers than the largest stage has items: 16 processors and at most 5 items give
    // 5 workers.
    std::ptrdiff_t workers = std::min<std::ptrdiff_t>(WorkerCount(threadCount), mostItems);
    if (workers <= 1) {
        for (const WorkStage& stage : stages) {
            StageItems items(stage.itemCount, stage.itemCount);
            stage.work(items);
        }
        return;
    }
    // Held by pointer because StageItems contains an atomic and cannot be moved as the vector
    // grows.
    std::vector<std::unique_ptr<StageItems>> items;
    for (const WorkStage& stage : stages)
        items.push_back(std::make_unique<StageItems>(stage.itemCount, stage.itemCount / (workers * kChunksPerWorker)));

    std::exception_ptr failure;
    std::mutex failureLock;
    // Set only while every worker waits between stages, so all of them
    // agree on whether to go on.
    bool stop = false;
    // The completion step runs once after all workers arrive and before any is released.
    std::barrier stageEnd(workers, [&]() noexcept {
        std::lock_guard<std::mutex> guard(failureLock);
        stop = failure != nullptr;
    });
    auto worker = [&] {
        for (std::size_t s = 0; s < stages.size(); ++s) {
            try {
                stages[s].work(*items[s]);
            } catch (...) {
                std::lock_guard<std::mutex> guard(failureLock);
                if (!failure)
                    failure = std::current_exception();
            }
            // A worker whose stage threw still arrives, so the others are not left waiting.
            stageEnd.arrive_and_wait();
            if (stop)
                return;
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(workers - 1));
    // The calling thread is the last worker, so only workers - 1 threads are started.
    for (std::ptrdiff_t t = 1; t < workers; ++t)
        threads.emplace_back(worker);
    worker();
    for (std::thread& thread : threads)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
}
