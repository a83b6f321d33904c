#include "core/TaskProgress.h"

#include <algorithm>

TaskProgress::TaskProgress(int steps)
    : stepCount(steps > 0 ? steps : 1)
{
}

void TaskProgress::SetCallback(int (*newCallback)(TaskProgress*), void* newUserData)
{
    callback = newCallback;
    userData = newUserData;
}

int TaskProgress::Notify()
{
    return callback ? callback(this) : 0;
}

int TaskProgress::SetProgress(float percent)
{
    return Store(percent);
}

int TaskProgress::Store(double percent)
{
    progress = std::clamp(percent, 0.0, 100.0);
    return Notify();
}

void TaskProgress::SetMessage(const char* text)
{
    message = text ? text : "";
}

void TaskProgress::SetStepCount(int count)
{
    if (count > 0) {
        stepCount = count;
    } else {
        stepCount = 1;
        progress = 0.0;
    }
}

void TaskProgress::SetTickCount(int count)
{
    // A count of 0 would make a tick infinite; it is treated like a negative
    // count, so ticks then add nothing.
    if (count <= 0) {
        tickCount = 0;
        tickSize = 0.0;
    } else {
        tickCount = count;
        tickSize = 1.0 / count;
    }
}

int TaskProgress::Tick()
{
    return Store(progress + tickSize * 100.0);
}

int TaskProgress::NextStep()
{
    if (step < stepCount - 1)
        ++step;
    return SetProgress(0.0f);
}

int TaskProgress::Cancel()
{
    cancelled = true;
    return Notify();
}

bool TaskProgress::IsCancelled()
{
    return cancelled;
}

const char* TaskProgress::GetMessageText()
{
    return message.c_str();
}

int TaskProgress::GetPercent()
{
    // In double, so that 50% of the first of two steps is 25, not 24.99. The
    // sum of the ticks of a step may fall a rounding error short of a whole
    // percent (three thirds make 99.999...), which must not cost that
    // percent.
    double percent = (progress + step * 100.0) / stepCount;
    return std::min(static_cast<int>(percent + kRoundingSlack), 100);
}

void* TaskProgress::GetUserData()
{
    return userData;
}
