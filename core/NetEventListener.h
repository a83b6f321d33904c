#pragma once

#include <string>

// What a client hears of its HTTP transfer, always on the GUI thread: headers
// once, a chunk at a time, then exactly one of DownloadComplete and
// DownloadFailed (a failure may come before the headers or after some
// chunks). Nothing arrives once the client has cancelled the transfer.
class NetEventListener
{
public:
    virtual ~NetEventListener() = default;

    // The whole body when the transfer accumulates it, otherwise null and 0.
    // The bytes are valid only during the call.
    virtual void DownloadComplete(const unsigned char* data, int length) = 0;
    virtual void DownloadFailed(const std::string& message) = 0;

    // The Content-Type value (empty when absent) and the Content-Length (0
    // when absent or unreadable).
    virtual void HeadersReceived(const std::string& contentType, int contentLength) = 0;

    // At most 4096 bytes: the bytes themselves, or null with the length when
    // the transfer accumulates the body.
    virtual void DataReceived(const unsigned char* chunk, int length) = 0;
};
