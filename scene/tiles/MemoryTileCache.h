#pragma once

#include "scene/tiles/TileCache.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <vector>

struct TileCacheTileEntry
{
    int column;
    int row;
    int zoom;
    int keySum;
    std::vector<unsigned char> bytes;
};

struct TileCacheImageEntry
{
    // Whole seconds; images, not tiles, age.
    std::time_t timeStamp = 0;
    std::int64_t byteTotal = 0;
    std::multimap<int, TileCacheTileEntry> tiles;
};

// Keeps encoded tiles in memory under a byte budget and evicts whole images,
// least recently used first, so that panning back never downloads again.
class MemoryTileCache : public TileCache
{
public:
    static constexpr std::int64_t kTrimStartBytes = 4 * 1024 * 1024;
    static constexpr std::int64_t kTrimTargetBytes = 3 * 1024 * 1024;

    using Clock = std::function<std::time_t()>;

    // The clock stamps images on Put and Get; the wall clock by default.
    explicit MemoryTileCache(Clock clock = nullptr);

    void Put(int imageKey, int zoom, int column, int row, const unsigned char* data, int length) override;
    bool Get(int imageKey, int zoom, int column, int row, std::vector<unsigned char>* out) override;
    void Remove(int imageKey, int zoom, int column, int row) override;
    void Trim() override;

    std::int64_t GetByteTotal() const { return byteTotal; }

private:
    using TileIterator = std::multimap<int, TileCacheTileEntry>::iterator;
    // The tile's entry in `image`, or its end.
    static TileIterator FindTile(TileCacheImageEntry& image, int zoom, int column, int row);

    Clock clock;
    std::map<int, TileCacheImageEntry> images;
    std::int64_t byteTotal = 0;
};
