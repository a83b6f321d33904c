/*
 * Declares the report that passes a failure text to one listener. It keeps its own string, so the
 * caller's text may go away.
 */
#pragma once

#include "core/NetEventListener.h"
#include "core/ThreadCall.h"

#include <string>

class DownloadFailureThreadCall : public ThreadCall
{
public:
    DownloadFailureThreadCall(NetEventListener* receiver, std::string message);

    void Run() override;
    void Cancel() override;

private:
    NetEventListener* receiver;
    std::string message;
};
