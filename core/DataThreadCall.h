#pragma once

#include "core/ThreadCall.h"

// Passes a block of bytes to one operation of the receiver. The bytes belong
// to the worker, which keeps them while it waits for the call to run.
template <typename Receiver>
class DataThreadCall : public ThreadCall
{
public:
    using Operation = void (Receiver::*)(const unsigned char* data, int length);

    DataThreadCall(Receiver* receiver, Operation operation, const unsigned char* data, int length)
        : receiver(receiver), operation(operation), data(data), length(length)
    {
    }

    void Run() override
    {
        if (receiver)
            (receiver->*operation)(data, length);
    }

    void Cancel() override { receiver = nullptr; }

private:
    Receiver* receiver;
    Operation operation;
    const unsigned char* data;
    int length;
};
