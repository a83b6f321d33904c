#pragma once

#include <atomic>
#include <string>

// Progress of a long task made of steps: a percentage within the current
// step, a message and a cancel request. The worker reports and polls; the
// side that shows it installs the callback, which runs on the worker.
class TaskProgress
{
public:
    explicit TaskProgress(int steps);
    virtual ~TaskProgress() = default;

    virtual void SetCallback(int (*callback)(TaskProgress*), void* userData);
    // Clamped to 0..100; returns the callback's result, 0 without one.
    virtual int SetProgress(float percent);
    virtual void SetMessage(const char* text);
    virtual void SetStepCount(int count);
    // Splits each step into `count` ticks, so that `count` calls of Tick
    // complete a step; 0 or a negative count makes ticks add nothing.
    virtual void SetTickCount(int count);
    virtual int Tick();
    virtual int NextStep();
    // Final: the flag is never cleared. Safe to call from another thread.
    virtual int Cancel();
    virtual bool IsCancelled();
    virtual const char* GetMessageText();
    // The overall percentage over all steps, at most 100.
    virtual int GetPercent();
    virtual void* GetUserData();

private:
    static constexpr double kRoundingSlack = 1e-9;

    int Store(double percent);
    int Notify();

    // The percentage done of the current step.
    double progress = 0.0;
    int step = 0;
    int stepCount = 1;
    int tickCount = 100;
    double tickSize = 0.01;
    std::string message;
    std::atomic<bool> cancelled{false};
    int (*callback)(TaskProgress*) = nullptr;
    void* userData = nullptr;
};
