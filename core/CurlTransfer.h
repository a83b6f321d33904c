#pragma once

#include "core/ChunkBatch.h"
#include "core/GrowingBuffer.h"
#include "core/NetFile.h"
#include "platform/CurlHttpGet.h"

#include <memory>
#include <mutex>
#include <string>

class NetworkQueue;
class ThreadCall;

// The transfer behind NetFile: a libcurl GET on a worker thread of its own,
// every report handed to the GUI thread while the worker waits. Chunks of the
// body travel in batches (see ChunkBatch), since a trip to the GUI thread
// costs far more than a chunk.
//
// The cancelled flag and the pending report share one lock, so a cancel can
// never fall between the worker's last look at the flag and its hand-off:
// either the worker sees the flag, or the cancel finds the report and
// detaches it before the GUI thread runs it.
class CurlTransfer : public NetFile, private CurlHttpGetListener
{
public:
    // The largest listener chunk.
    static constexpr int kChunkBytes = 4096;
    // The most memory reserved up front from a server's Content-Length, so
    // that a false length cannot ask for any amount; a larger body still
    // grows as it arrives. Reserved pages that no data reaches cost address
    // space only, so the cap can cover the large data sets.
    static constexpr std::int64_t kMaxReservedBytes = 128 * 1024 * 1024;
    // How far ahead of the body's end the worker brings in memory while it
    // waits for the network, so that the body's writes seldom fault.
    static constexpr std::size_t kPrefaultBytes = 8 * 1024 * 1024;

    // GUI thread: the time-outs of transfers opened from now on.
    static void SetTimeouts(const HttpTimeouts& timeouts);

    CurlTransfer(const std::string& url, NetEventListener* listener, bool accumulate, const std::string& userAgent,
                 NetworkQueue* queue);
    ~CurlTransfer() override;

    void Cancel() override;

    // At shut-down, for the queue: no listener call follows and the worker
    // ends, but the transfer stays for its client, whose later Cancel does
    // nothing. False when it was already cancelled.
    bool Stop();

    // Starts the worker thread, which runs the transfer, takes it out of the
    // queue and deletes it (unless shut-down keeps it for its client). The
    // queue calls this under its lock and lends the worker a reference to
    // itself.
    void Start(const std::shared_ptr<NetworkQueue>& owner);

private:
    void Work(NetworkQueue& owner);
    void Transfer();
    // The libcurl request, made on the worker; false when cancelled first.
    bool MakeRequest();
    void Fail(const std::string& text);

    // Hands a report to the GUI thread unless cancelled; false when the
    // transfer should stop.
    bool Deliver(ThreadCall& call);
    bool HandOverBatch();
    bool IsCancelled();

    bool HeadersArrived(long status, const std::string& contentType, std::int64_t contentLength) override;
    bool BodyArrived(const unsigned char* data, std::size_t length) override;
    bool Waiting(std::chrono::milliseconds& wait) override;

    NetEventListener* listener;
    std::string url;
    std::string host;
    std::string userAgent;
    HttpTimeouts timeouts;
    bool accumulate;
    GrowingBuffer body;
    ChunkBatch batch;
    std::string refusal;  // the failure text of an answer the transfer refused
    NetworkQueue* const queue;

    std::mutex mutex;
    bool cancelled = false;
    std::unique_ptr<CurlHttpGet> request;
    ThreadCall* pending = nullptr;
};
