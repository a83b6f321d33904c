#pragma once

#include "platform/GuiDispatcher.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

// A dispatcher whose GUI thread is whatever thread created it and calls Pump:
// tests and benchmarks play the event loop with it.
class PumpedGuiDispatcher : public GuiDispatcher
{
public:
    PumpedGuiDispatcher() = default;

    // Runs the calls that have arrived; returns how many.
    int Pump();

    // Runs calls as they arrive until `done` holds or the time is up; returns
    // whether `done` holds.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

    // Waits, without running anything, until a call has arrived.
    bool WaitForCall(std::chrono::milliseconds timeout);

protected:
    bool Post(std::function<void()> delivery) override;

private:
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::function<void()>> deliveries;
};
