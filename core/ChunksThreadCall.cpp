/*
 * Runs on the GUI thread as one call that replays a batch to the listener. It walks the
 * back-to-back bytes one length at a time.
 */
#include "core/ChunksThreadCall.h"

ChunksThreadCall::ChunksThreadCall(NetEventListener* receiver, const unsigned char* data,
                                   const std::vector<int>& lengths)
    : receiver(receiver), data(data), lengths(lengths)
{
}

void ChunksThreadCall::Run()
{
    const unsigned char* chunk = data;
    for (int length : lengths) {
        // Cancel, from inside the previous chunk's call, clears the receiver.
        if (!receiver)
            return;
        receiver->DataReceived(chunk, length);
        // When data is null, every chunk is passed as null with its length.
        if (chunk)
            chunk += length;
    }
}

void ChunksThreadCall::Cancel()
{
    receiver = nullptr;
}
