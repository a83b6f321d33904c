#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

// What a CurlHttpGet reports while it runs, on the thread that performs it.
// Returning false stops the transfer.
class CurlHttpGetListener
{
public:
    virtual ~CurlHttpGetListener() = default;

    // The final answer's status and headers are in (interim 1xx answers are
    // skipped). The content type is empty and the length -1 when the answer
    // does not give them.
    virtual bool HeadersArrived(long status, const std::string& contentType, std::int64_t contentLength) = 0;
    virtual bool BodyArrived(const unsigned char* data, std::size_t length) = 0;

    // The transfer has taken what the network had and is about to wait for
    // more, at most `wait`; the listener may hand on what it collected, and
    // shortens `wait` to be asked again sooner. Its time here is no stall.
    virtual bool Waiting(std::chrono::milliseconds& wait) = 0;
};
