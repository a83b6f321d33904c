#pragma once

#include <vector>

struct BrainStructure;

// How the structure expression strip divides its width among samples and
// among runs of samples of one major structure. Positions are pixel offsets
// from the strip's left end. A strip without samples or without width has
// no sample under any point.
struct StructureStripLayout
{
    // The samples [start, end) that share one major structure.
    struct Run
    {
        int groupId = 0;
        int start = 0;
        int end = 0;

        bool operator==(const Run&) const = default;
    };

    // The level of the major structures that name the runs.
    static constexpr int GroupLevel = 100;

    // The nearest ancestor of the structure, itself included, at the group
    // level, else its root; null for null.
    static const BrainStructure* GroupOf(const BrainStructure* structure);
    // Consecutive equal ids, in order.
    static std::vector<Run> RunsOf(const std::vector<int>& groupIds);

    StructureStripLayout(int sampleCount, int width) : sampleCount(sampleCount), width(width) {}

    float PixelsPerSample() const;
    // Where each run but the first begins, rounded to a pixel.
    std::vector<int> Boundaries(const std::vector<Run>& runs) const;
    // The label's left end, centred over the run, or -1 when the run is
    // narrower than the text.
    int LabelX(const Run& run, int textWidth) const;
    // The sample nearest to an offset, -1 when there is none there.
    int SampleAt(int offset) const;
    // Where the marker of a sample (by value index) stands.
    int SampleOffset(int sample) const;

    int sampleCount;
    int width;
};
