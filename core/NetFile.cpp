/*
 * Opening builds a libcurl transfer that carries the user's agent string and hands it to the
 * shared request queue, which starts it or holds it.
 */
#include "core/NetFile.h"

#include "core/CurlTransfer.h"
#include "core/NetworkQueue.h"
#include "core/UserPreferences.h"

NetFile* NetFile::Open(const std::string& url, NetEventListener* listener, bool accumulate)
{
    NetworkQueue* queue = NetworkQueue::Instance();
    auto* transfer = new CurlTransfer(url, listener, accumulate, UserPreferences::Instance()->GetUserAgent(), queue);
    queue->Add(transfer);
    return transfer;
}
