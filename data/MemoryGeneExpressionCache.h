#pragma once

#include "data/GeneExpressionCache.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

// A byte cache in memory that holds at most one entry per key: a put under a
// key already present replaces that entry, whatever its tag. Keys are compared
// by their low 32 bits. Once the bytes held reach 4 MiB, a trim drops entries
// by age of last use, oldest first, until at most 3 MiB remain.
class MemoryGeneExpressionCache : public GeneExpressionCache
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::uint32_t kTrimStartBytes = 4194304;
    static constexpr std::uint32_t kTrimTargetBytes = 3145728;

    // Entries are stamped from the monotonic clock, or from the given one.
    MemoryGeneExpressionCache();
    explicit MemoryGeneExpressionCache(Clock clock);

    // Throws std::invalid_argument for a negative size, or for null data with
    // a positive size.
    void Put(long long key, int tag, const void* data, int size) override;
    bool Get(long long key, int tag, MemoryStream& out) override;
    void Remove(long long key, int tag) override;
    void Trim() override;

    void Clear();
    std::uint32_t GetTotalBytes() const { return totalBytes; }

private:
    struct Entry
    {
        std::chrono::steady_clock::time_point stamp;
        int tag = 0;
        std::vector<unsigned char> bytes;
    };
    using Entries = std::multimap<std::uint32_t, Entry>;

    Entries::iterator Find(std::uint32_t key, int tag);
    void Erase(Entries::iterator entry);

    Clock clock;
    Entries entries;
    std::uint32_t totalBytes = 0;
};
