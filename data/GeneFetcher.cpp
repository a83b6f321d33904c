/*
 * Drives one NetFile transfer at a time and turns its events into listener callbacks. request is
 * cleared before the end is reported, so the listener may delete the fetcher. Progress is the
 * share of the header's length received so far.
 */
#include "data/GeneFetcher.h"

#include "core/NetFile.h"
#include "data/GeneFetchCompletionListener.h"

#include <stdexcept>

GeneFetcher::GeneFetcher(const std::string& fetchName, const std::string& url,
                         GeneFetchCompletionListener* fetchListener, int value, const float* fetchPosition)
{
    // The listener is set inside Fetch; if Fetch throws, the object is never constructed.
    Fetch(fetchName, url, fetchListener, value, fetchPosition);
}

GeneFetcher::GeneFetcher(GeneFetchCompletionListener* fetchListener)
    : listener(fetchListener)
{
}

GeneFetcher::GeneFetcher() = default;

GeneFetcher::~GeneFetcher()
{
    // Only a transfer that is still held is cancelled; a transfer that has ended was already
    // forgotten.
    CancelRequest();
}

void GeneFetcher::DownloadComplete(const unsigned char* data, int length)
{
    // Cleared first, so that a listener deleting the fetcher lets the destructor find no transfer
    // to cancel.
    request = nullptr;
    if (listener)
        listener->OnFetchComplete(this, data, length);
}

void GeneFetcher::DownloadFailed(const std::string& message)
{
    request = nullptr;
    if (listener)
        listener->OnFetchFailed(this, message);
}

void GeneFetcher::HeadersReceived(const std::string&, int contentLength)
{
    // A contentLength of 0 stands for an unknown length.
    totalSize = contentLength;
    receivedSize = 0;
    if (listener)
        listener->OnFetchProgress(this, 0.0f);
}

void GeneFetcher::DataReceived(const unsigned char*, int length)
{
    receivedSize += length;
    if (totalSize != 0)
        progress = static_cast<float>(static_cast<double>(receivedSize) / totalSize);
    if (listener)
        listener->OnFetchProgress(this, progress);
}

void GeneFetcher::Fetch(const std::string& fetchName, const std::string& url,
                        GeneFetchCompletionListener* fetchListener, int value, const float* fetchPosition)
{
    name = fetchName;
    userValue = value;
    listener = fetchListener;
    // The counters are reset before the new transfer can report anything.
    receivedSize = totalSize = 0;
    progress = 0;
    if (fetchPosition)
        position = {fetchPosition[0], fetchPosition[1], fetchPosition[2]};
    else
        position = {-1.0f, -1.0f, -1.0f};
    // StartRequest cancels any earlier transfer before opening this one.
    if (!StartRequest(url, true))
        throw std::runtime_error("Could not connect to server.");
}

void GeneFetcher::Cancel()
{
    CancelRequest();
    progress = 0;
    name.clear();
    userValue = 0;
    listener = nullptr;
}

const float* GeneFetcher::GetPosition() const
{
    // Only the first coordinate is tested, so a position whose first value is negative reads as
    // none.
    return position[0] < 0 ? nullptr : position.data();
}

bool GeneFetcher::StartRequest(const std::string& url, bool accumulate)
{
    CancelRequest();
    request = NetFile::Open(url, this, accumulate);
    return request != nullptr;
}

void GeneFetcher::CancelRequest()
{
    if (request)
        request->Cancel();
    request = nullptr;
}
