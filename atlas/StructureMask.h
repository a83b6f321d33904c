#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A set of ontology structures: bit i stands for the structure with index i.
// Masks of one ontology may differ in length; every operation between two
// masks treats the words beyond the shorter one as zero, so any words vector
// is a valid mask. A mask may also leave out zero words at its start: a
// structure's own mask stores only the word of its bit, which keeps the own
// masks of a large ontology linear in its size.
class StructureMask
{
public:
    static constexpr int bitsPerWord = 64;
    static constexpr int wordShift = 6;

    StructureMask() = default;
    // wordCount words, each holding `fill`.
    explicit StructureMask(std::size_t wordCount, std::uint64_t fill = 0);
    // Bit i alone, stored as its word only.
    static StructureMask SingleBit(unsigned i);

    // The words that the mask stands for, the left-out leading ones included.
    std::size_t GetWordCount() const { return firstWord + words.size(); }

    // Throws std::invalid_argument "Index exceeds selector length." when bit
    // i lies beyond the words; the mask is then unchanged.
    void SetBit(unsigned i);
    // Looks only at the words both masks have.
    bool Intersects(const StructureMask& other) const;
    // Grows this mask to the longer length first, storing every word from
    // the start; then ORs in `other` when `set`, or clears the bits of
    // `other` when not.
    void Merge(const StructureMask& other, bool set);
    StructureMask& operator|=(const StructureMask& other);

    // How many zero words come before `words` without being stored.
    std::size_t firstWord = 0;
    std::vector<std::uint64_t> words;

private:
    void StoreAllWords(std::size_t wordCount);
};
