#pragma once

// Holds a flag set while a control changes the value it shows, so that the
// echo of its own change leaves it alone; cleared however the scope ends.
class ScopedFlag
{
public:
    explicit ScopedFlag(bool& flag)
        : flag(flag)
    {
        flag = true;
    }
    ~ScopedFlag() { flag = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag;
};
