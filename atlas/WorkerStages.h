#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

// The items [0, count) of one stage, handed out a chunk at a time to
// whichever worker asks first, so that a worker slowed down by other
// programs takes fewer of them.
class StageItems
{
public:
    StageItems(std::ptrdiff_t count, std::ptrdiff_t chunk);

    // The next chunk [*first, *end), or false when none is left.
    bool Next(std::ptrdiff_t* first, std::ptrdiff_t* end);

private:
    std::ptrdiff_t count;
    std::ptrdiff_t chunk;
    std::atomic<std::ptrdiff_t> next{0};
};

// One stage: a number of items, and the work of one worker, which takes
// items until none is left. Each item must be written by whoever takes it
// alone, so that the result does not depend on who takes which.
struct WorkStage
{
    std::ptrdiff_t itemCount;
    std::function<void(StageItems& items)> work;
};

// Runs the stages in turn on the same worker threads, all of them finishing
// one stage before any starts the next. `threadCount` 0 means one per
// processor. The first error stops the work after its stage and reaches the
// caller.
void RunStagesOnWorkers(const std::vector<WorkStage>& stages, int threadCount);
