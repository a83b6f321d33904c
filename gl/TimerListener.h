#pragma once

// Hears the ticks of a display's one timer.
class TimerListener
{
public:
    virtual ~TimerListener() = default;

    virtual void TimerTick() = 0;
};
