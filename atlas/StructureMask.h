#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A set of ontology structures: bit i stands for the structure with index i.
// Masks of one ontology may differ in length; every operation between two
// masks treats the words beyond the shorter one as zero, so any words vector
// is a valid mask.
class StructureMask
{
public:
    static constexpr int bitsPerWord = 64;
    static constexpr int wordShift = 6;

    StructureMask() = default;
    // wordCount words, each holding `fill`.
    explicit StructureMask(std::size_t wordCount, std::uint64_t fill = 0);

    // Throws std::invalid_argument "Index exceeds selector length." when bit
    // i lies beyond the words; the mask is then unchanged.
    void SetBit(unsigned i);
    // Looks only at the words both masks have.
    bool Intersects(const StructureMask& other) const;
    // Grows this mask to the longer length first; then ORs in `other` when
    // `set`, or clears the bits of `other` when not.
    void Merge(StructureMask other, bool set);
    StructureMask& operator|=(StructureMask other);

    std::vector<std::uint64_t> words;
};
