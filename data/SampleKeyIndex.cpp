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
    std::stable_sort(pairs.begin(), pairs.end(), FirstLess);
    pairs.erase(std::unique(pairs.begin(), pairs.end(),
                            [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first == b.first; }),
                pairs.end());
    byId.resize(pairs.size());
    std::transform(pairs.begin(), pairs.end(), byId.begin(),
                   [](const std::pair<int, int>& pair) { return std::pair<int, int>{pair.second, pair.first}; });
    std::sort(byId.begin(), byId.end(), FirstLess);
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
