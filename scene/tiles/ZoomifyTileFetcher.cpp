/*
 * Fetches one Zoomify tile or region as raw bytes, from a TileCache when it holds the key and
 * otherwise over NetFile, and reports to a listener. Fetch can be called again on the same fetcher
 * and cancels the running transfer first. The active flag, cleared by Cancel, turns late network
 * callbacks into no-ops, and clientData and clientTag let the listener find its own record.
 */
#include "scene/tiles/ZoomifyTileFetcher.h"

#include "core/CurlTransfer.h"
#include "core/NetFile.h"

#include <algorithm>
#include <cstdint>
#include <exception>

// Base "b", zoom 2, column 3, row 1 give "b/TileGroup/2-3-1.jpg"; the query is appended unchanged.
std::string ZoomifyTileUrl(const std::string& base, int zoom, int column, int row, const char* query)
{
    std::string url = base + "/TileGroup/" + std::to_string(zoom) + "-" + std::to_string(column) + "-" +
                      std::to_string(row) + ".jpg";
    if (query)
        url += query;
    return url;
}

ZoomifyTileFetcher::ZoomifyTileFetcher(TileCache* cache) : cache(cache) {}

ZoomifyTileFetcher::~ZoomifyTileFetcher()
{
    CancelTransfer();
}

void ZoomifyTileFetcher::FetchTile(const std::string& base, const char* query,
                                   ZoomifyTileCompletionListener* listener, int imageKey, int zoom, int column,
                                   int row, void* clientData, int clientTag)
{
    Fetch(ZoomifyTileUrl(base, zoom, column, row, query), listener, imageKey, zoom, column, row, clientData,
          clientTag);
}

void ZoomifyTileFetcher::FetchRegion(const std::string& url, const char* query,
                                     ZoomifyTileCompletionListener* listener, int imageKey, int zoom,
                                     void* clientData, int clientTag)
{
    // Column and row -1 mark a region rather than a tile in the cache key.
    Fetch(query ? url + query : url, listener, imageKey, zoom, -1, -1, clientData, clientTag);
}

void ZoomifyTileFetcher::Fetch(const std::string& url, ZoomifyTileCompletionListener* newListener, int newImageKey,
                               int newZoom, int newColumn, int newRow, void* newClientData, int newClientTag)
{
    zoom = newZoom;
    column = newColumn;
    row = newRow;
    imageKey = newImageKey;
    listener = newListener;
    clientData = newClientData;
    clientTag = newClientTag;
    // Cancelled before new bytes gather, so the previous download cannot feed this one.
    CancelTransfer();
    active = true;
    // A cache hit reports TileReceived before Fetch returns, and no transfer is opened.
    if (cache && cache->Get(imageKey, zoom, column, row, &bytes)) {
        listener->TileReceived(this);
        return;
    }
    bytes.clear();
    transfer = NetFile::Open(url, this, false);
}

void ZoomifyTileFetcher::HeadersReceived(const std::string&, int contentLength)
{
    if (!active)
        return;
    bytes.clear();
    // An unknown or negative length reserves nothing, and large lengths are capped at
    // kMaxReservedBytes.
    bytes.reserve(static_cast<std::size_t>(
        std::clamp<std::int64_t>(contentLength, 0, CurlTransfer::kMaxReservedBytes)));
    listener->TileProgress(this, 0);
}

void ZoomifyTileFetcher::DataReceived(const unsigned char* chunk, int length)
{
    if (!active)
        return;
    bytes.insert(bytes.end(), chunk, chunk + length);
    listener->TileProgress(this, length);
}

// Uses the bytes gathered by DataReceived rather than the arguments; an exception from Put or from
// TileReceived turns into TileFailed.
void ZoomifyTileFetcher::DownloadComplete(const unsigned char*, int)
{
    if (!active)
        return;
    transfer = nullptr;
    try {
        if (cache)
            cache->Put(imageKey, zoom, column, row, bytes.data(), static_cast<int>(bytes.size()));
        listener->TileReceived(this);
    } catch (const std::exception& error) {
        listener->TileFailed(this, error.what());
    }
}

void ZoomifyTileFetcher::DownloadFailed(const std::string& message)
{
    if (!active)
        return;
    transfer = nullptr;
    bytes.clear();
    listener->TileFailed(this, message);
}

void ZoomifyTileFetcher::Cancel()
{
    active = false;
    CancelTransfer();
    // Cleared along with the listener, so nothing refers to the caller's record after cancelling.
    clientData = nullptr;
    clientTag = 0;
    listener = nullptr;
    bytes.clear();
}

// Uses the key of the most recent fetch.
void ZoomifyTileFetcher::RemoveFromCache()
{
    if (cache)
        cache->Remove(imageKey, zoom, column, row);
}

void ZoomifyTileFetcher::CancelTransfer()
{
    if (transfer) {
        transfer->Cancel();
        // Nulled so a later call or the destructor does not cancel the same transfer twice.
        transfer = nullptr;
    }
}
