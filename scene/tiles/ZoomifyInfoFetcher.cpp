/*
 * Downloads a Zoomify properties document through NetFile, parses it and reports the outcome to
 * its listener.
 */
#include "scene/tiles/ZoomifyInfoFetcher.h"

#include "core/NetFile.h"

#include <exception>

ZoomifyInfoFetcher::ZoomifyInfoFetcher(const std::string& url, ZoomifyInfoCompletionListener* listener)
    : listener(listener), transfer(NetFile::Open(url, this, true))
{
}

ZoomifyInfoFetcher::~ZoomifyInfoFetcher()
{
    if (transfer)
        transfer->Cancel();
}

void ZoomifyInfoFetcher::DownloadComplete(const unsigned char* data, int length)
{
    // Cleared first, so the destructor never cancels a finished transfer; nothing touches members
    // after the listener is told, as it may delete the fetcher.
    transfer = nullptr;
    try {
        properties.Parse(data, length);
    } catch (const std::exception& error) {
        listener->InfoFailed(this, error.what());
        return;
    }
    listener->InfoReceived(this);
}

void ZoomifyInfoFetcher::DownloadFailed(const std::string& message)
{
    transfer = nullptr;
    listener->InfoFailed(this, message);
}
