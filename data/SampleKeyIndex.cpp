#include "data/SampleKeyIndex.h"

#include <algorithm>

namespace {

bool FirstLess(const std::pair<int, int>& a, const std::pair<int, int>& b)
{
    return a.first < b.first;
}

int Find(const std::vector<std::pair<int, int>>& pairs, int wanted)
{
    auto found = std::lower_bound(pairs.begin(), pairs.end(), std::pair<int, int>{wanted, 0}, FirstLess);
    return found != pairs.end() && found->first == wanted ? found->second : 0;
}

}

void SampleKeyIndex::Assign(std::vector<std::pair<int, int>> pairs)
{
    // A data set is built for every probe of an answer, each over the same
    // samples, which mostly come in key order: then both sides are sorted as
    // given.
    bool keysRise = std::adjacent_find(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
                        return a.first >= b.first;
                    }) == pairs.end();
    if (!keysRise) {
        // The ids rise in the given order, so by key and then id the first
        // pair of each key leads its run.
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end(),
                                [](const auto& a, const auto& b) { return a.first == b.first; }),
                    pairs.end());
    }
    byId.resize(pairs.size());
    std::transform(pairs.begin(), pairs.end(), byId.begin(),
                   [](const std::pair<int, int>& pair) { return std::pair<int, int>{pair.second, pair.first}; });
    if (!keysRise)
        std::sort(byId.begin(), byId.end());
    byKey = std::move(pairs);
}

void SampleKeyIndex::Clear()
{
    byKey.clear();
    byId.clear();
}

int SampleKeyIndex::FindExpressorId(int sampleKey) const
{
    return Find(byKey, sampleKey);
}

int SampleKeyIndex::FindSampleKey(int expressorId) const
{
    return Find(byId, expressorId);
}
