/*
 * Maps between samples, pixel offsets and runs of samples that share a major structure. GroupOf
 * and RunsOf build the runs from structures. Boundaries, LabelX, SampleAt and SampleOffset then
 * place them with one scale: width over sample count.
 */
#include "scene/controls/StructureStripLayout.h"

#include "atlas/BrainStructure.h"
#include "core/FloatLimits.h"

#include <cmath>

const BrainStructure* StructureStripLayout::GroupOf(const BrainStructure* structure)
{
    for (const BrainStructure* s = structure; s; s = s->parent) {
        // A structure without a parent ends the walk as its own group, so a chain that never
        // reaches the group level still gets one.
        if (s->level == GroupLevel || !s->parent)
            return s;
    }
    return nullptr;
}

std::vector<StructureStripLayout::Run> StructureStripLayout::RunsOf(const std::vector<int>& groupIds)
{
    std::vector<Run> runs;
    for (int i = 0; i < static_cast<int>(groupIds.size()); ++i) {
        if (runs.empty() || runs.back().groupId != groupIds[i])
            runs.push_back(Run{groupIds[i], i, i});
        // Each id extends the last run, so ids 3, 3, 5 give the runs {3, 0, 2} and {5, 2, 3}.
        runs.back().end = i + 1;
    }
    return runs;
}

float StructureStripLayout::PixelsPerSample() const
{
    return sampleCount > 0 ? static_cast<float>(width) / static_cast<float>(sampleCount) : 0.0f;
}

std::vector<int> StructureStripLayout::Boundaries(const std::vector<Run>& runs) const
{
    std::vector<int> boundaries;
    const float p = PixelsPerSample();
    for (std::size_t i = 1; i < runs.size(); ++i)
        boundaries.push_back(TruncateToInt(std::floor(static_cast<float>(runs[i].start) * p + 0.5f)));
    return boundaries;
}

int StructureStripLayout::LabelX(const Run& run, int textWidth) const
{
    const float p = PixelsPerSample();
    if (static_cast<float>(run.end - run.start) * p < static_cast<float>(textWidth))
        return -1;
    // The run's centre minus half the text, rounded: with 10 samples over 200 pixels, a run from 2
    // to 6 and text 30 wide gives 80 - 15 = 65.
    return TruncateToInt(std::floor(static_cast<float>(run.start + run.end) * p / 2 - static_cast<float>(textWidth) / 2 + 0.5f));
}

int StructureStripLayout::SampleAt(int offset) const
{
    if (sampleCount <= 0 || width <= 0 || offset < 0)
        return -1;
    // Rounds to the nearest sample, so an offset at the right end (offset equal to width) rounds
    // to sampleCount and gives -1.
    const int sample = TruncateToInt(std::floor(static_cast<float>(sampleCount) / static_cast<float>(width) * static_cast<float>(offset) + 0.5f));
    return sample < sampleCount ? sample : -1;
}

int StructureStripLayout::SampleOffset(int sample) const
{
    if (sampleCount <= 0)
        return 0;
    return TruncateToInt(std::floor(static_cast<float>(sample) / static_cast<float>(sampleCount) * static_cast<float>(width) + 0.5f));
}
