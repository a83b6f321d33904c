#pragma once

#include <utility>
#include <vector>

// Pairs of (sample key, expressor id), each side unique, found from either
// side by binary search. The sample key is the well id that names a tissue
// sample at the data service. Two sorted arrays: a data set holds one index
// per donor brain, of thousands of samples each.
class SampleKeyIndex
{
public:
    // (sample key, expressor id) pairs in sample order, the ids rising; of
    // the pairs that share a key only the first is kept.
    void Assign(std::vector<std::pair<int, int>> pairs);
    void Clear();
    // 0 when absent.
    int FindExpressorId(int sampleKey) const;
    int FindSampleKey(int expressorId) const;

private:
    // (key, id) by key and (id, key) by id.
    std::vector<std::pair<int, int>> byKey;
    std::vector<std::pair<int, int>> byId;
};
