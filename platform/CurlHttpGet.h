#pragma once

#include "platform/CurlHttpGetListener.h"

#include <chrono>
#include <memory>
#include <string>

// How long a transfer may wait: for its connection, and for the next byte of
// the answer once connected. Time that the listener spends in its callbacks
// does not count, so a busy GUI never fails a transfer.
struct HttpTimeouts
{
    std::chrono::milliseconds connect{30000};
    std::chrono::milliseconds stall{60000};
};

// One HTTP GET through libcurl, performed on the calling thread: the request
// carries "Accept: */*" and the given User-Agent, follows no redirection and
// reaches http and https addresses only, verifying the server's certificate.
// The connection closes when the answer ends.
class CurlHttpGet
{
public:
    CurlHttpGet(const std::string& userAgent, const HttpTimeouts& timeouts);
    ~CurlHttpGet();
    CurlHttpGet(const CurlHttpGet&) = delete;
    CurlHttpGet& operator=(const CurlHttpGet&) = delete;

    // True when the whole answer arrived; false when the listener or
    // Interrupt stopped it. A failed transfer throws CurlError with
    // libcurl's text; an exception from the listener passes on.
    bool Perform(const std::string& url, CurlHttpGetListener& listener);

    // Any thread: a running Perform returns false promptly, a later one at
    // once.
    void Interrupt();

private:
    struct Session;
    std::unique_ptr<Session> session;
};
