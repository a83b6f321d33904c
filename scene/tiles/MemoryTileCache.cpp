/*
 * Stores tiles in memory per image, each image holding a multimap keyed by a sum of squares of the
 * tile's coordinates, so a lookup narrows to one key's range and then compares exact coordinates.
 * Put and Get stamp the image with the clock, and Put then trims. From 4 MiB on, whole images are
 * dropped, oldest stamp first, until at most 3 MiB remain. Remove drops one tile and lowers both
 * byte totals.
 */
#include "scene/tiles/MemoryTileCache.h"

#include <algorithm>
#include <utility>

namespace {

int KeySum(int zoom, int column, int row)
{
    // Different coordinates can share a sum, e.g. zoom 0, column 1, row 0 and zoom 1, column 0,
    // row 0 both give 1, so the sum only picks the range that FindTile searches.
    return zoom * zoom + column * column + row * row;
}

}

MemoryTileCache::MemoryTileCache(Clock clock)
    : clock(clock ? std::move(clock) : Clock([] { return std::time(nullptr); }))
{
}

void MemoryTileCache::Put(int imageKey, int zoom, int column, int row, const unsigned char* data, int length)
{
    TileCacheImageEntry& image = images[imageKey];
    int keySum = KeySum(zoom, column, row);
    // Emplace on a multimap always adds an entry, so putting the same tile twice stores both
    // entries and counts both toward the totals.
    image.tiles.emplace(keySum, TileCacheTileEntry{column, row, zoom, keySum, {data, data + length}});
    image.timeStamp = clock();
    image.byteTotal += length;
    byteTotal += length;
    Trim();
}

MemoryTileCache::TileIterator MemoryTileCache::FindTile(TileCacheImageEntry& image, int zoom, int column, int row)
{
    auto [first, last] = image.tiles.equal_range(KeySum(zoom, column, row));
    auto found = std::find_if(first, last, [&](const auto& entry) {
        const TileCacheTileEntry& tile = entry.second;
        return tile.column == column && tile.row == row && tile.zoom == zoom;
    });
    // A miss inside the range is mapped to the map's end, so callers compare against a single
    // iterator.
    return found == last ? image.tiles.end() : found;
}

bool MemoryTileCache::Get(int imageKey, int zoom, int column, int row, std::vector<unsigned char>* out)
{
    auto image = images.find(imageKey);
    if (image == images.end())
        return false;
    auto tile = FindTile(image->second, zoom, column, row);
    if (tile == image->second.tiles.end())
        return false;
    *out = tile->second.bytes;
    // A read refreshes the image's stamp, so images still being read outlive those that are not.
    image->second.timeStamp = clock();
    return true;
}

void MemoryTileCache::Remove(int imageKey, int zoom, int column, int row)
{
    auto image = images.find(imageKey);
    if (image == images.end())
        return;
    auto tile = FindTile(image->second, zoom, column, row);
    if (tile == image->second.tiles.end())
        return;
    std::int64_t size = static_cast<std::int64_t>(tile->second.bytes.size());
    image->second.byteTotal -= size;
    byteTotal -= size;
    image->second.tiles.erase(tile);
}

void MemoryTileCache::Trim()
{
    // Below the start threshold nothing happens; from there, eviction runs down to the lower
    // target, which leaves room before the next Put trims again.
    if (byteTotal < kTrimStartBytes)
        return;
    std::vector<std::pair<int, std::time_t>> byAge;
    byAge.reserve(images.size());
    for (const auto& [key, image] : images)
        byAge.emplace_back(key, image.timeStamp);
    // Stamps are whole seconds, so images with equal stamps keep the map's key order through the
    // stable sort.
    std::stable_sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& [key, timeStamp] : byAge) {
        if (byteTotal <= kTrimTargetBytes)
            break;
        auto image = images.find(key);
        byteTotal -= image->second.byteTotal;
        images.erase(image);
    }
}
