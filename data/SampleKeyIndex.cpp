#include "data/SampleKeyIndex.h"

namespace {

int Find(const std::map<int, int>& pairs, int key)
{
    auto found = pairs.find(key);
    return found == pairs.end() ? 0 : found->second;
}

}

bool SampleKeyIndex::Add(int sampleKey, int expressorId)
{
    if (idsByKey.count(sampleKey) || keysById.count(expressorId))
        return false;
    idsByKey.emplace(sampleKey, expressorId);
    keysById.emplace(expressorId, sampleKey);
    return true;
}

void SampleKeyIndex::Clear()
{
    idsByKey.clear();
    keysById.clear();
}

int SampleKeyIndex::FindExpressorId(int sampleKey) const
{
    return Find(idsByKey, sampleKey);
}

int SampleKeyIndex::FindSampleKey(int expressorId) const
{
    return Find(keysById, expressorId);
}
