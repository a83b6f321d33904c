#include "atlas/StructureMask.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

StructureMask::StructureMask(std::size_t wordCount, std::uint64_t fill)
    : words(wordCount, fill)
{
}

StructureMask StructureMask::SingleBit(unsigned i)
{
    StructureMask mask(1, std::uint64_t{1} << (i % bitsPerWord));
    mask.firstWord = i >> wordShift;
    return mask;
}

void StructureMask::SetBit(unsigned i)
{
    std::size_t word = i >> wordShift;
    if (word >= GetWordCount())
        throw std::invalid_argument("Index exceeds selector length.");
    StoreAllWords(0);
    words[word] |= std::uint64_t{1} << (i % bitsPerWord);
}

bool StructureMask::Intersects(const StructureMask& other) const
{
    std::size_t from = std::max(firstWord, other.firstWord);
    std::size_t to = std::min(GetWordCount(), other.GetWordCount());
    for (std::size_t i = from; i < to; ++i) {
        if (words[i - firstWord] & other.words[i - other.firstWord])
            return true;
    }
    return false;
}

void StructureMask::Merge(const StructureMask& other, bool set)
{
    // Words that `other` lacks are zero and change nothing, so only this mask
    // ever needs to grow. `other` may be this mask itself: it is read only
    // after the growing.
    StoreAllWords(other.GetWordCount());
    for (std::size_t i = other.firstWord; i < other.GetWordCount(); ++i) {
        if (set)
            words[i] |= other.words[i - other.firstWord];
        else
            words[i] &= ~other.words[i - other.firstWord];
    }
}

StructureMask& StructureMask::operator|=(const StructureMask& other)
{
    Merge(other, true);
    return *this;
}

// Makes the words start at word 0 and reach at least wordCount.
void StructureMask::StoreAllWords(std::size_t wordCount)
{
    wordCount = std::max(wordCount, GetWordCount());
    if (firstWord == 0) {
        words.resize(wordCount, 0);
        return;
    }
    std::vector<std::uint64_t> all(wordCount, 0);
    std::copy(words.begin(), words.end(), all.begin() + static_cast<std::ptrdiff_t>(firstWord));
    words = std::move(all);
    firstWord = 0;
}
