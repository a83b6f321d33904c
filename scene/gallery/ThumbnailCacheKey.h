#pragma once

#include <optional>

class GeneExpression;

// Where a thumbnail's data-set bytes are kept in an expression cache: the
// data-set id with tag 0, or, for a data set known only by its gene, the
// gene id with tag 1. A data set with neither id has no place there.
struct ThumbnailCacheKey
{
    long long key = 0;
    int tag = 0;
};
std::optional<ThumbnailCacheKey> ThumbnailCacheKeyOf(const GeneExpression& dataSet);

// Counts the puts into a cache and says when one should also trim it: every
// eleventh put.
class CachePutCounter
{
public:
    bool CountPut();
    void Reset() { count = 0; }

private:
    int count = 0;
};
