/*
 * Declares a ThreadCall that carries a content type and content length to a NetEventListener;
 * Cancel can detach the listener before Run.
 */
#pragma once

#include "core/NetEventListener.h"
#include "core/ThreadCall.h"

#include <string>

class HeadersReceivedThreadCall : public ThreadCall
{
public:
    HeadersReceivedThreadCall(NetEventListener* receiver, std::string contentType, int contentLength);

    void Run() override;
    void Cancel() override;

private:
    /* Not owned, and null after Cancel. */
    NetEventListener* receiver;
    std::string contentType;
    int contentLength;
};
