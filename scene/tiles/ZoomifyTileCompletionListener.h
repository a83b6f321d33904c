#pragma once

#include <string>

class ZoomifyTileFetcher;

class ZoomifyTileCompletionListener
{
public:
    virtual ~ZoomifyTileCompletionListener() = default;
    virtual void TileReceived(ZoomifyTileFetcher* fetcher) = 0;
    virtual void TileFailed(ZoomifyTileFetcher* fetcher, const std::string& message) = 0;
    // bytes: 0 when the answer starts, then the size of each chunk.
    virtual void TileProgress(ZoomifyTileFetcher* fetcher, int bytes) = 0;
};
