#pragma once

#include <vector>

// Encoded tiles and overview images addressed by image key, zoom level,
// column and row; overview images use column -1 and row -1.
class TileCache
{
public:
    virtual ~TileCache() = default;
    virtual void Put(int imageKey, int zoom, int column, int row, const unsigned char* data, int length) = 0;
    // True with the bytes in `out` when cached; `out` is left alone otherwise.
    virtual bool Get(int imageKey, int zoom, int column, int row, std::vector<unsigned char>* out) = 0;
    virtual void Remove(int imageKey, int zoom, int column, int row) = 0;
    virtual void Trim() = 0;
};
