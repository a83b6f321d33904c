/*
 * Caches byte copies in a multimap keyed by the low 32 bits of each key, with a tag and a last-use
 * stamp per entry. Put fills or replaces an entry, keeps totalBytes equal to the bytes held, and
 * then trims. Get copies an entry's bytes out and restamps it. Trim evicts the entries with the
 * oldest stamps first.
 */
#include "data/MemoryGeneExpressionCache.h"

#include "core/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

std::uint32_t LowBits(long long key)
{
    // Only the low 32 bits count, so the keys 4294967301 and 5 share one entry.
    return static_cast<std::uint32_t>(static_cast<unsigned long long>(key));
}

}

MemoryGeneExpressionCache::MemoryGeneExpressionCache() : MemoryGeneExpressionCache(std::chrono::steady_clock::now) {}

MemoryGeneExpressionCache::MemoryGeneExpressionCache(Clock clock) : clock(std::move(clock)) {}

void MemoryGeneExpressionCache::Put(long long key, int tag, const void* data, int size)
{
    if (size < 0)
        throw std::invalid_argument("The size of cached data cannot be negative.");
    if (!data && size > 0)
        throw std::invalid_argument("Cached data is missing.");
    std::uint32_t low = LowBits(key);
    auto entry = entries.lower_bound(low);
    // An entry already under this key is reused whatever its tag; otherwise a new one is inserted
    // at the found position.
    if (entry == entries.end() || entry->first != low)
        entry = entries.emplace_hint(entry, low, Entry());
    // The old bytes are subtracted before the replacement, so totalBytes only counts what is held.
    totalBytes -= static_cast<std::uint32_t>(entry->second.bytes.size());
    const auto* bytes = static_cast<const unsigned char*>(data);
    entry->second.bytes.assign(bytes, bytes + size);
    entry->second.tag = tag;
    entry->second.stamp = clock();
    totalBytes += static_cast<std::uint32_t>(size);
    Trim();
}

bool MemoryGeneExpressionCache::Get(long long key, int tag, MemoryStream& out)
{
    auto entry = Find(LowBits(key), tag);
    if (entry == entries.end())
        return false;
    const std::vector<unsigned char>& bytes = entry->second.bytes;
    // An empty entry still counts as found and leaves the stream at size 0.
    out.Resize(static_cast<std::int64_t>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(out.Data(), bytes.data(), bytes.size());
    // Reading counts as use, so an entry that was just read is the last to be trimmed.
    entry->second.stamp = clock();
    return true;
}

void MemoryGeneExpressionCache::Remove(long long key, int tag)
{
    auto entry = Find(LowBits(key), tag);
    if (entry != entries.end())
        Erase(entry);
}

void MemoryGeneExpressionCache::Trim()
{
    // Trimming starts only at 4 MiB and then stops once 3 MiB or less remain.
    if (totalBytes < kTrimStartBytes)
        return;
    struct Record
    {
        std::uint32_t key;
        int tag;
        std::chrono::steady_clock::time_point stamp;
    };
    // Keys are gathered first, as erasing while walking the map in stamp order is not possible.
    std::vector<Record> records;
    records.reserve(entries.size());
    for (const auto& [key, entry] : entries)
        records.push_back({key, entry.tag, entry.stamp});
    // The stable sort leaves entries with equal stamps in key order.
    std::stable_sort(records.begin(), records.end(),
                     [](const Record& a, const Record& b) { return a.stamp < b.stamp; });
    for (const Record& record : records) {
        if (totalBytes <= kTrimTargetBytes)
            break;
        auto entry = Find(record.key, record.tag);
        if (entry != entries.end())
            Erase(entry);
    }
}

void MemoryGeneExpressionCache::Clear()
{
    entries.clear();
    totalBytes = 0;
}

MemoryGeneExpressionCache::Entries::iterator MemoryGeneExpressionCache::Find(std::uint32_t key, int tag)
{
    auto [first, last] = entries.equal_range(key);
    auto found = std::find_if(first, last, [tag](const auto& entry) { return entry.second.tag == tag; });
    return found == last ? entries.end() : found;
}

void MemoryGeneExpressionCache::Erase(Entries::iterator entry)
{
    totalBytes -= static_cast<std::uint32_t>(entry->second.bytes.size());
    entries.erase(entry);
}
