#pragma once

#include <map>

// Pairs of (sample key, expressor id), each side unique, found from either
// side by ordered lookup. The sample key is the well id that names a tissue
// sample at the data service.
class SampleKeyIndex
{
public:
    // False, adding nothing, when the key or the id is paired already.
    bool Add(int sampleKey, int expressorId);
    void Clear();
    // 0 when absent.
    int FindExpressorId(int sampleKey) const;
    int FindSampleKey(int expressorId) const;

private:
    std::map<int, int> idsByKey;
    std::map<int, int> keysById;
};
