/*
 * Thin wrappers over std::chrono's steady clock and this thread's sleep. A sleep of zero or less
 * returns at once.
 */
#include "core/Clock.h"

#include <chrono>
#include <thread>

double CurrentTimeSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SleepMilliseconds(int milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
