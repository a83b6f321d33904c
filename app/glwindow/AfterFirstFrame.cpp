/*
 * Queues work until the first FirstFrameShown call, which empties the queue before running it, so
 * work queued meanwhile runs at once.
 */
#include "app/glwindow/AfterFirstFrame.h"

#include <utility>
#include <vector>

namespace {

bool shown = false;
std::vector<std::function<void()>> waiting;

}

void RunAfterFirstFrame(std::function<void()> work)
{
    if (shown)
        work();
    else
        waiting.push_back(std::move(work));
}

void FirstFrameShown()
{
    if (shown)
        return;
    shown = true;
    for (std::function<void()>& work : std::exchange(waiting, {}))
        work();
}
