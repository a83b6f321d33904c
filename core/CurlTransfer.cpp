/*
 * Runs one HTTP GET per transfer on a detached worker thread and turns libcurl's callbacks into
 * reports for the GUI thread. Start spawns the worker. Work runs Transfer, then asks the queue
 * whether it should delete the transfer. Transfer finds the host, makes the request under the lock
 * and performs it with this object as its listener. It ends with DownloadComplete or
 * DownloadFailed, after handing over any batched chunks. Every report passes through Deliver,
 * which records it as pending under the same mutex that Stop uses to set cancelled and detach it.
 */
#include "core/CurlTransfer.h"

#include "core/ChunksThreadCall.h"
#include "core/DataThreadCall.h"
#include "core/DownloadFailureThreadCall.h"
#include "core/HeadersReceivedThreadCall.h"
#include "core/NetworkQueue.h"
#include "platform/CurlError.h"
#include "platform/HttpUrl.h"
#include "platform/UrlCanonicalization.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <thread>

namespace {

// Copied into each transfer when it is constructed, so a later SetTimeouts leaves transfers that
// already exist unchanged.
HttpTimeouts timeoutsForNewTransfers;

// Longer libcurl messages are cut to this many bytes.
constexpr std::size_t kLongestSystemText = 2048;

// The sentence the user sees for an error that ended a transfer.
std::string FailureTextOf(const std::exception_ptr& error, const std::string& host)
{
    try {
        std::rethrow_exception(error);
    } catch (const CurlError& curlError) {
        // libcurl's account of a refused connection names ports and
        // milliseconds; the user needs only the host.
        if (curlError.IsNoConnection())
            return "Could not connect to " + host;
        std::string text = curlError.what();
        return text.empty() ? "Network read failed." : text.substr(0, kLongestSystemText);
    } catch (const std::exception& other) {
        std::string text = other.what();
        // A non-libcurl exception with an empty message still gives the user a sentence that names
        // the host.
        return text.empty() ? "Could not connect to " + host : text;
    } catch (...) {
        return "Unknown error while accessing " + host + ".";
    }
}

}

void CurlTransfer::SetTimeouts(const HttpTimeouts& timeouts)
{
    timeoutsForNewTransfers = timeouts;
}

CurlTransfer::CurlTransfer(const std::string& url, NetEventListener* listener, bool accumulate,
                           const std::string& userAgent, NetworkQueue* queue)
    : listener(listener), url(url), userAgent(userAgent), timeouts(timeoutsForNewTransfers), accumulate(accumulate),
      batch(!accumulate), queue(queue)
{
}

CurlTransfer::~CurlTransfer()
{
    // A cancel on the GUI thread may still be inside its locked section;
    // the members must outlive it.
    std::lock_guard lock(mutex);
}

void CurlTransfer::Cancel()
{
    NetworkQueue* owner = queue;
    // A second Cancel, or a Cancel after shut-down's Stop, returns here without touching the
    // queue.
    if (!Stop())
        return;
    // From here on the worker may delete this transfer at any moment, so
    // only the pointer's value is used.
    if (owner->Remove(this))
        delete this;
}

bool CurlTransfer::Stop()
{
    std::lock_guard lock(mutex);
    // A repeated Stop changes nothing and returns false, so only one of the queue and the client's
    // Cancel goes on to act.
    if (cancelled)
        return false;
    cancelled = true;
    // Detaches the report the worker is waiting on, so running it reaches no listener.
    if (pending)
        pending->Cancel();
    // A request that already exists is interrupted. A request not yet made is never made, because
    // MakeRequest checks the flag under this lock.
    if (request)
        request->Interrupt();
    return true;
}

void CurlTransfer::Start(const std::shared_ptr<NetworkQueue>& owner)
{
    // Counted before the thread is created and undone if creation throws, so each WorkerStarted is
    // matched by exactly one WorkerEnded.
    owner->WorkerStarted();
    try {
        // The lambda holds its own copy of the shared pointer, which keeps the queue alive until
        // Work returns.
        std::thread([this, owner] { Work(*owner); }).detach();
    } catch (...) {
        owner->WorkerEnded();
        throw;
    }
}

void CurlTransfer::Work(NetworkQueue& owner)
{
    // Whatever escapes, the transfer still leaves the queue.
    try {
        Transfer();
    } catch (...) {
    }
    // The transfer is deleted only when Finish returns true. After this line the worker uses only
    // the queue.
    if (owner.Finish(this))
        delete this;
    owner.WorkerEnded();
}

void CurlTransfer::Transfer()
{
    if (IsCancelled())
        return;

    // The host is kept for failure texts such as "Could not connect to " plus the host.
    std::string canonicalUrl = CanonicalizeUrl(url);
    std::optional<std::string> foundHost = HttpUrlHost(canonicalUrl);
    if (!foundHost) {
        Fail("Bad URL: " + url);
        return;
    }
    host = *foundHost;

    bool made = false;
    try {
        // Constructing the libcurl request can throw. That case ends as a generic connection
        // failure.
        made = MakeRequest();
    } catch (...) {
        Fail("Could not connect to server.");
        return;
    }
    if (!made)
        return;

    std::string failureText;
    try {
        // Perform reports through this object's HeadersArrived, BodyArrived and Waiting, all on
        // this worker thread.
        bool whole = request->Perform(canonicalUrl, *this);
        // Only HeadersArrived sets refusal, for a status of 400 or more. Such an answer ends as a
        // failure, not a completion.
        if (refusal.empty()) {
            // Not whole: cancelled, or nobody is left to tell.
            if (whole && HandOverBatch()) {
                // A streaming transfer has already passed every byte in chunks, so its completion
                // carries no data. An accumulating transfer passes the whole body here.
                const unsigned char* data = accumulate ? body.Data() : nullptr;
                int length = accumulate ? static_cast<int>(body.Size()) : 0;
                DataThreadCall<NetEventListener> complete(listener, &NetEventListener::DownloadComplete, data, length);
                Deliver(complete);
            }
            return;
        }
        failureText = refusal;
    } catch (...) {
        // Any exception from Perform, including BodyArrived's too-large body, becomes a sentence
        // for the user.
        failureText = FailureTextOf(std::current_exception(), host);
    }
    // What arrived before the failure still reaches the listener first.
    if (HandOverBatch())
        Fail(failureText);
}

bool CurlTransfer::MakeRequest()
{
    auto made = std::make_unique<CurlHttpGet>(userAgent, timeouts);
    std::lock_guard lock(mutex);
    // Checked under the lock, so after a Stop that came first there is never a request left for
    // anyone to interrupt.
    if (cancelled)
        return false;
    request = std::move(made);
    return true;
}

void CurlTransfer::Fail(const std::string& text)
{
    DownloadFailureThreadCall failure(listener, text);
    Deliver(failure);
}

bool CurlTransfer::Deliver(ThreadCall& call)
{
    {
        std::lock_guard lock(mutex);
        if (cancelled)
            return false;
        // Published under the lock, so Stop either finds this call and cancels it, or has already
        // set the flag that was checked here.
        pending = &call;
    }
    bool ran = call.Call();
    std::lock_guard lock(mutex);
    // Cleared before the caller's local call object is destroyed, so Stop never cancels a call
    // that no longer exists.
    pending = nullptr;
    // A cancel that arrives while the call is running also stops the transfer.
    return ran && !cancelled;
}

bool CurlTransfer::HandOverBatch()
{
    if (batch.IsEmpty())
        return true;
    ChunksThreadCall chunks(listener, batch.Bytes(), batch.Lengths());
    bool goOn = Deliver(chunks);
    // Cleared even when delivery failed. The byte buffer keeps its capacity for the next batch.
    batch.Clear();
    return goOn;
}

bool CurlTransfer::IsCancelled()
{
    std::lock_guard lock(mutex);
    return cancelled;
}

bool CurlTransfer::HeadersArrived(long status, const std::string& contentType, std::int64_t contentLength)
{
    if (status >= 400) {
        refusal = "Could not complete request. Server returned error " + std::to_string(status);
        return false;
    }
    // A length that is negative (unknown) or above INT_MAX reaches the listener as 0.
    bool lengthFits = contentLength >= 0 && contentLength <= INT_MAX;
    HeadersReceivedThreadCall headers(listener, contentType, lengthFits ? static_cast<int>(contentLength) : 0);
    if (!Deliver(headers))
        return false;
    // The reservation is capped: a claimed 1 GiB body reserves 128 MiB, while a 10 kB body
    // reserves 10 kB.
    if (accumulate && contentLength > 0)
        body.Reserve(static_cast<std::size_t>(std::min(contentLength, kMaxReservedBytes)));
    return true;
}

bool CurlTransfer::BodyArrived(const unsigned char* data, std::size_t length)
{
    // libcurl's block is cut into pieces of at most kChunkBytes, so 10000 bytes become 4096, 4096
    // and 1808.
    for (std::size_t offset = 0; offset < length; offset += kChunkBytes) {
        const unsigned char* chunk = data + offset;
        int chunkLength = static_cast<int>(std::min<std::size_t>(kChunkBytes, length - offset));
        // A full batch goes out before the piece that would overflow it. A cancel met there ends
        // the transfer.
        if (!batch.HasRoomFor(chunkLength) && !HandOverBatch())
            return false;
        if (accumulate) {
            // The whole body reaches the listener with an int length.
            if (body.Size() + chunkLength > static_cast<std::size_t>(INT_MAX))
                throw std::runtime_error("The download from " + host + " is too large to keep in memory.");
            body.Append(chunk, chunkLength);
        }
        batch.Add(chunk, chunkLength);
    }
    // Returns without a trip to the GUI thread while the batch is empty or younger than
    // kLongestHold. Otherwise the batch goes out now.
    return batch.IsEmpty() || batch.TimeLeft() > ChunkBatch::Clock::duration::zero() || HandOverBatch();
}

bool CurlTransfer::Waiting(std::chrono::milliseconds& wait)
{
    if (accumulate)
        body.Prefault(kPrefaultBytes);
    if (batch.IsEmpty())
        return true;
    ChunkBatch::Clock::duration left = batch.TimeLeft();
    if (left <= ChunkBatch::Clock::duration::zero())
        return HandOverBatch();
    // Shortens libcurl's wait so the batch leaves close to its deadline. ceil turns 0.3 ms left
    // into 1 ms rather than 0.
    wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(left));
    return true;
}
