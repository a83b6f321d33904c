#include "platform/GuiDispatcher.h"

#include <condition_variable>
#include <mutex>

// Shared with every posted delivery, so that a delivery that a loop runs
// late, after the dispatcher is gone, finds its state and does nothing.
struct GuiDispatcher::Exchange
{
    std::mutex mutex;
    std::condition_variable settled;
    bool shutDown = false;
};

namespace {

// One call between its worker and the GUI thread. The worker gives up only
// while the call is still waiting; a running call always finishes, because it
// uses the worker's stack.
struct Delivery
{
    enum class State { Waiting, Running, Done, Dropped };

    explicit Delivery(const std::function<void()>* call) : call(call) {}

    const std::function<void()>* call;
    State state = State::Waiting;
};

// Nothing may escape into the event loop; a call made on the GUI thread
// itself drops its exception too, so that a caller sees the same outcome
// whichever thread it is on.
void RunDroppingException(const std::function<void()>& call)
{
    try {
        call();
    } catch (...) {
    }
}

}

GuiDispatcher::GuiDispatcher() : guiThread(std::this_thread::get_id()), exchange(std::make_shared<Exchange>()) {}

GuiDispatcher::~GuiDispatcher()
{
    ShutDown();
}

bool GuiDispatcher::RunOnGuiThread(const std::function<void()>& call)
{
    if (IsShutDown())
        return false;
    if (IsGuiThread()) {
        RunDroppingException(call);
        return true;
    }

    auto delivery = std::make_shared<Delivery>(&call);
    std::shared_ptr<Exchange> shared = exchange;
    std::unique_lock lock(shared->mutex);
    // Posting under the lock means that after ShutDown returns nothing is
    // posted any more, so the loop's owner may go away.
    if (shared->shutDown || !Post([shared, delivery] {
            {
                std::lock_guard guard(shared->mutex);
                if (shared->shutDown || delivery->state != Delivery::State::Waiting)
                    return;
                delivery->state = Delivery::State::Running;
            }
            RunDroppingException(*delivery->call);
            std::lock_guard guard(shared->mutex);
            delivery->state = Delivery::State::Done;
            shared->settled.notify_all();
        }))
        return false;

    shared->settled.wait(lock, [&] {
        return delivery->state == Delivery::State::Done ||
               (shared->shutDown && delivery->state == Delivery::State::Waiting);
    });
    if (delivery->state == Delivery::State::Done)
        return true;
    delivery->state = Delivery::State::Dropped;
    return false;
}

void GuiDispatcher::ShutDown()
{
    std::lock_guard lock(exchange->mutex);
    exchange->shutDown = true;
    exchange->settled.notify_all();
}

bool GuiDispatcher::IsShutDown() const
{
    std::lock_guard lock(exchange->mutex);
    return exchange->shutDown;
}
