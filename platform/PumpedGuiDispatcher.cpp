/*
 * Queues posted calls under a mutex and runs them only when the owning thread pumps, so posted
 * work executes on that thread. Post appends a call and wakes any waiter. Pump takes the whole
 * queue in one swap and runs it outside the lock, so a call that posts again does not deadlock;
 * its new call lands in the next pump.
 */
#include "platform/PumpedGuiDispatcher.h"

int PumpedGuiDispatcher::Pump()
{
    std::deque<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex);
        ready.swap(deliveries);
    }
    for (auto& delivery : ready)
        delivery();
    return static_cast<int>(ready.size());
}

bool PumpedGuiDispatcher::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    // Some conditions change without a call arriving (a worker ending), so
    // the wait also wakes now and then to look again.
    constexpr auto kLookAgain = std::chrono::milliseconds(5);
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        Pump();
        if (done())
            return true;
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        std::unique_lock lock(mutex);
        // Wakes on a new call, at the deadline, or after 5 ms, whichever comes first; the loop
        // then pumps and checks again.
        arrived.wait_until(lock, std::min(deadline, now + kLookAgain), [this] { return !deliveries.empty(); });
    }
}

bool PumpedGuiDispatcher::WaitForCall(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex);
    return arrived.wait_for(lock, timeout, [this] { return !deliveries.empty(); });
}

bool PumpedGuiDispatcher::Post(std::function<void()> delivery)
{
    std::lock_guard lock(mutex);
    deliveries.push_back(std::move(delivery));
    arrived.notify_all();
    return true;
}
