/*
 * Carries a failure message to the listener's DownloadFailed on the GUI thread. Once Cancel has
 * cleared the receiver, Run does nothing.
 */
#include "core/DownloadFailureThreadCall.h"

DownloadFailureThreadCall::DownloadFailureThreadCall(NetEventListener* receiver, std::string message)
    : receiver(receiver), message(std::move(message))
{
}

void DownloadFailureThreadCall::Run()
{
    if (receiver)
        receiver->DownloadFailed(message);
}

void DownloadFailureThreadCall::Cancel()
{
    receiver = nullptr;
}
