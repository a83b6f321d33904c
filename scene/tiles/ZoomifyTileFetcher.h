#pragma once

#include "core/NetEventListener.h"
#include "scene/tiles/TileCache.h"
#include "scene/tiles/ZoomifyTileCompletionListener.h"

#include <string>
#include <vector>

class NetFile;

// base + "/TileGroup/<zoom>-<column>-<row>.jpg", then the query when given.
std::string ZoomifyTileUrl(const std::string& base, int zoom, int column, int row, const char* query);

// Fetches one tile or region image at a time, from its cache when it can and
// into it when it downloads. Stays active, with the bytes, after a tile is
// received until the requester cancels it.
class ZoomifyTileFetcher : public NetEventListener
{
public:
    // The cache may be null.
    explicit ZoomifyTileFetcher(TileCache* cache);
    ~ZoomifyTileFetcher() override;
    ZoomifyTileFetcher(const ZoomifyTileFetcher&) = delete;
    ZoomifyTileFetcher& operator=(const ZoomifyTileFetcher&) = delete;

    void DownloadComplete(const unsigned char* data, int length) override;
    void DownloadFailed(const std::string& message) override;
    void HeadersReceived(const std::string& contentType, int contentLength) override;
    void DataReceived(const unsigned char* chunk, int length) override;

    // A cached tile reaches the listener before this returns.
    virtual void FetchTile(const std::string& base, const char* query, ZoomifyTileCompletionListener* listener,
                           int imageKey, int zoom, int column, int row, void* clientData, int clientTag);
    // The region image at `url`, cached as the image's (zoom, -1, -1).
    virtual void FetchRegion(const std::string& url, const char* query, ZoomifyTileCompletionListener* listener,
                             int imageKey, int zoom, void* clientData, int clientTag);
    virtual void Cancel();

    virtual int GetDataSize() const { return static_cast<int>(bytes.size()); }
    virtual const unsigned char* GetData() const { return bytes.data(); }
    virtual void* GetClientData() const { return clientData; }
    virtual int GetClientTag() const { return clientTag; }
    virtual bool IsActive() const { return active; }
    // Forgets the request's entry, for a cached tile that does not decode.
    virtual void RemoveFromCache();

private:
    void Fetch(const std::string& url, ZoomifyTileCompletionListener* listener, int imageKey, int zoom, int column,
               int row, void* clientData, int clientTag);
    void CancelTransfer();

    int zoom = 0;
    int column = 0;
    int row = 0;
    int imageKey = 0;
    ZoomifyTileCompletionListener* listener = nullptr;
    NetFile* transfer = nullptr;
    void* clientData = nullptr;
    int clientTag = 0;
    std::vector<unsigned char> bytes;
    TileCache* cache;
    bool active = false;
};
