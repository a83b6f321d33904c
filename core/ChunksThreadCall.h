#pragma once

#include "core/NetEventListener.h"
#include "core/ThreadCall.h"

#include <vector>

// Passes a run of chunks to the listener, one DataReceived each, in one trip
// to the GUI thread. A listener that cancels during one of them hears none of
// the rest. The bytes and lengths belong to the worker, which keeps them while
// it waits for the call to run.
class ChunksThreadCall : public ThreadCall
{
public:
    // `data` holds the chunks back to back, or is null when the transfer
    // accumulates the body and passes lengths only.
    ChunksThreadCall(NetEventListener* receiver, const unsigned char* data, const std::vector<int>& lengths);

    void Run() override;
    void Cancel() override;

private:
    NetEventListener* receiver;
    const unsigned char* data;
    const std::vector<int>& lengths;
};
