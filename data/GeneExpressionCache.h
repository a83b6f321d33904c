#pragma once

class MemoryStream;

// Downloaded data-set bytes kept so that a data set shown again need not be
// downloaded again. An entry is found by a data-set id (key) and the kind of
// id it is (tag). GUI thread only.
class GeneExpressionCache
{
public:
    virtual ~GeneExpressionCache() = default;
    // Stores a copy of the bytes, then trims. Any put may trim what was put
    // before, so a later Get can miss.
    virtual void Put(long long key, int tag, const void* data, int size) = 0;
    // Copies a cached entry's bytes into out (resized to fit) and marks the
    // entry as just used; false, with out untouched, on a miss.
    virtual bool Get(long long key, int tag, MemoryStream& out) = 0;
    virtual void Remove(long long key, int tag) = 0;
    // Drops the least recently used entries while the cache is over its limit.
    virtual void Trim() = 0;
};
