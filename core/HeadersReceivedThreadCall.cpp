/*
 * Keeps a content type and length until Run hands them to the receiver's HeadersReceived. Cancel
 * clears the receiver, so a Run that comes after it does nothing.
 */
#include "core/HeadersReceivedThreadCall.h"

HeadersReceivedThreadCall::HeadersReceivedThreadCall(NetEventListener* receiver, std::string contentType,
                                                     int contentLength)
    : receiver(receiver), contentType(std::move(contentType)), contentLength(contentLength)
{
}

void HeadersReceivedThreadCall::Run()
{
    if (receiver)
        receiver->HeadersReceived(contentType, contentLength);
}

void HeadersReceivedThreadCall::Cancel()
{
    receiver = nullptr;
}
