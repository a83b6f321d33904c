#include "core/ThreadCall.h"

#include <mutex>

namespace {

// Workers read these while the GUI thread may replace them, so both sit
// behind a lock, and a worker keeps its own reference while it waits.
std::mutex receiversMutex;
std::shared_ptr<GuiDispatcher> mainDispatcher;
std::shared_ptr<GuiDispatcher> targetDispatcher;

std::shared_ptr<GuiDispatcher> CurrentReceiver()
{
    std::lock_guard lock(receiversMutex);
    return targetDispatcher ? targetDispatcher : mainDispatcher;
}

}

bool ThreadCall::Call()
{
    std::shared_ptr<GuiDispatcher> receiver = CurrentReceiver();
    return receiver && receiver->RunOnGuiThread([this] { Run(); });
}

void ThreadCall::SetMainDispatcher(std::shared_ptr<GuiDispatcher> dispatcher)
{
    std::lock_guard lock(receiversMutex);
    mainDispatcher = std::move(dispatcher);
}

void ThreadCall::SetTargetWindow(std::shared_ptr<GuiDispatcher> dispatcher)
{
    std::lock_guard lock(receiversMutex);
    targetDispatcher = std::move(dispatcher);
}

void ThreadCall::StopDispatching()
{
    std::lock_guard lock(receiversMutex);
    for (const auto& dispatcher : {mainDispatcher, targetDispatcher}) {
        if (dispatcher)
            dispatcher->ShutDown();
    }
}
