#pragma once

#include "core/NetEventListener.h"

#include <string>

// One HTTP GET as its client sees it. The transfer runs on a worker thread of
// its own, reports to the listener on the GUI thread and deletes itself when
// it ends. The client keeps the pointer only to cancel: it forgets it in
// DownloadComplete and DownloadFailed, and cancels (then forgets it) when it
// no longer wants the answer.
class NetFile
{
public:
    // GUI thread. Never returns null; the transfer starts at once or waits
    // its turn in the request queue. Whatever goes wrong, libcurl unable to
    // make a handle included, reaches the listener later as DownloadFailed.
    static NetFile* Open(const std::string& url, NetEventListener* listener, bool accumulate);

    // GUI thread, also from inside a listener call. No listener call follows,
    // not even one already on its way. Also safe after the request queue has
    // shut down, which stops the transfer but leaves it to its client.
    virtual void Cancel() = 0;

protected:
    // Transfers delete themselves; clients never do.
    virtual ~NetFile() = default;
};
