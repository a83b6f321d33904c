#pragma once

#include "core/NetEventListener.h"
#include "scene/tiles/ZoomifyImageProperties.h"
#include "scene/tiles/ZoomifyInfoCompletionListener.h"

#include <string>

class NetFile;

// Downloads and reads the properties document of one image, then reports to
// its listener on the GUI thread. The listener may delete the fetcher while
// it is told.
class ZoomifyInfoFetcher : public NetEventListener
{
public:
    // Starts the download at once.
    ZoomifyInfoFetcher(const std::string& url, ZoomifyInfoCompletionListener* listener);
    // Cancels a pending download.
    ~ZoomifyInfoFetcher() override;
    ZoomifyInfoFetcher(const ZoomifyInfoFetcher&) = delete;
    ZoomifyInfoFetcher& operator=(const ZoomifyInfoFetcher&) = delete;

    int GetWidth() const { return properties.GetWidth(); }
    int GetHeight() const { return properties.GetHeight(); }
    int GetTileCount() const { return properties.GetTileCount(); }
    int GetTileSize() const { return properties.GetTileSize(); }

    void DownloadComplete(const unsigned char* data, int length) override;
    void DownloadFailed(const std::string& message) override;
    void HeadersReceived(const std::string&, int) override {}
    void DataReceived(const unsigned char*, int) override {}

private:
    ZoomifyInfoCompletionListener* listener;
    NetFile* transfer;
    ZoomifyImageProperties properties;
};
