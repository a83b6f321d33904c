/*
 * Sorts each space's expressors into per-structure groups and gathers intensity statistics. For
 * each space whose groups are still empty, points without a structure are looked up in the
 * annotation volume at their physical position. Groups are sized by a counting pass, then filled
 * with pointers into the expressor table, and stream lines are attached to the structure of their
 * start points. Mean and deviation come from the finite, non-negative intensities of the spaces
 * grouped in this call; when stream lines are present the display range is widened too.
 */
#include "data/GeneExpression.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/Image3d.h"
#include "data/ProjectionStreamLines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

void GeneExpression::BuildStructureValues(const unsigned* dimensions, const float* spacing)
{
    std::size_t count = 0;
    double sum = 0;
    double sumOfSquares = 0;
    bool hasStreamLines = false;

    for (AtlasSpace* space : spaces) {
        std::vector<ExpressorGroup>& spaceGroups = groups[space];
        // A space that is already grouped is skipped, so repeated calls never add its points
        // twice.
        if (!space || !spaceGroups.empty())
            continue;
        // Both may throw; nothing is changed before they have answered.
        BrainOntology* ontology = space->GetParentAtlas()->GetOntology();
        // Given a grid size and spacing, the annotation is taken at that resolution; otherwise the
        // space's own annotation grid is used.
        Image3d* annotation = dimensions && spacing ? space->GetAnnotationAtResolution(dimensions, spacing)
                                                    : space->GetAnnotationGrid();

        spaceGroups.resize(static_cast<std::size_t>(ontology->GetStructureCount()));
        for (std::size_t i = 0; i < spaceGroups.size(); ++i)
            spaceGroups[i].structure = ontology->GetStructureByIndex(static_cast<unsigned>(i));

        const float* s = space->GetViewVolumeSpacing();
        std::vector<Expressor>& table = expressors[space];
        // Groups are counted before they are filled: grown one expressor at
        // a time, each would reallocate at every doubling, for every data set
        // of a many-probe answer.
        std::vector<std::size_t> groupSizes(spaceGroups.size());
        for (Expressor& point : table) {
            if (!point.structure) {
                // View-volume coordinates times the view spacing give the physical position at
                // which the annotation is sampled.
                float value = annotation->SampleAt(point.x * s[0], point.y * s[1], point.z * s[2]);
                point.structure =
                    ontology->GetStructureByAnnotationId(static_cast<std::uint16_t>(static_cast<int>(value)));
            }
            auto index = static_cast<std::size_t>(point.structure->index);
            if (index < spaceGroups.size())
                ++groupSizes[index];
            // Intensities of damaged files may be infinite or not numbers;
            // they would make every statistic meaningless.
            if (point.intensity >= 0 && std::isfinite(point.intensity)) {
                ++count;
                sum += point.intensity;
                sumOfSquares += static_cast<double>(point.intensity) * point.intensity;
            }
        }
        for (std::size_t i = 0; i < spaceGroups.size(); ++i)
            spaceGroups[i].expressors.reserve(groupSizes[i]);
        // The groups hold pointers into table, so table must not be resized once they are filled.
        for (Expressor& point : table) {
            auto index = static_cast<std::size_t>(point.structure->index);
            if (index < spaceGroups.size())
                spaceGroups[index].expressors.push_back(&point);
        }

        auto lines = streamLines.find(space);
        if (lines != streamLines.end() && lines->second) {
            std::span<const StreamLine> all = lines->second->GetLines();
            auto lineExpressors = lineExpressorCounts.find(space);
            // Only the first lineExpressorCounts entries are line starts; bounding mapped by all
            // three sizes keeps i inside both the lines and the table.
            std::size_t mapped = std::min({all.size(), table.size(),
                                           lineExpressors == lineExpressorCounts.end() ? 0 : lineExpressors->second});
            for (std::size_t i = 0; i < mapped; ++i) {
                const BrainStructure* structure = table[i].structure;
                if (structure && static_cast<std::size_t>(structure->index) < spaceGroups.size())
                    spaceGroups[static_cast<std::size_t>(structure->index)].streamLines.push_back(&all[i]);
            }
            hasStreamLines = true;
        }
        loaded = true;
    }

    // When no point was counted, the earlier statistics stay as they were.
    if (count == 0)
        return;
    float mean = static_cast<float>(sum / static_cast<double>(count));
    meanIntensity = mean;
    // Rounding can leave a tiny negative variance where all values are equal.
    double variance = sumOfSquares / static_cast<double>(count) - static_cast<double>(mean) * mean;
    intensityDeviation = static_cast<float>(std::sqrt(std::max(variance, 0.0)));
    if (hasStreamLines)
        displayRange = {0.0f, std::ceil(std::max(255.0f, maximumValue))};
}
