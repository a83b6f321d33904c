#include "atlas/StructureMask.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

StructureMask::StructureMask(std::size_t wordCount, std::uint64_t fill)
    : words(wordCount, fill)
{
}

void StructureMask::SetBit(unsigned i)
{
    std::size_t word = i >> wordShift;
    if (word >= words.size())
        throw std::invalid_argument("Index exceeds selector length.");
    words[word] |= std::uint64_t{1} << (i % bitsPerWord);
}

bool StructureMask::Intersects(const StructureMask& other) const
{
    std::size_t common = std::min(words.size(), other.words.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (words[i] & other.words[i])
            return true;
    }
    return false;
}

void StructureMask::Merge(StructureMask other, bool set)
{
    // Words that `other` lacks are zero and change nothing, so only this mask
    // ever needs to grow.
    if (words.size() < other.words.size())
        words.resize(other.words.size(), 0);
    for (std::size_t i = 0; i < other.words.size(); ++i) {
        if (set)
            words[i] |= other.words[i];
        else
            words[i] &= ~other.words[i];
    }
}

StructureMask& StructureMask::operator|=(StructureMask other)
{
    Merge(std::move(other), true);
    return *this;
}
