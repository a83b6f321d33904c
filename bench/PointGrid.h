#pragma once

#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "data/Expressor.h"
#include "data/ExpressorGroup.h"

#include <vector>

namespace bench {

constexpr int kPointGridColumns = 400;
constexpr int kPointGridRows = 250;

// 100,000 points on a 400 x 250 grid over the space's x-y face at half its
// depth, intensity 1 to 50 across the columns and density falling with it,
// spread over the structures in runs of 500 as a table sorted by position
// gives them; each group of the structure-indexed table holds its points.
// `points` must not grow afterwards.
inline void FillPointGrid(AtlasSpace* space, const BrainOntology* ontology, std::vector<Expressor>& points,
                          std::vector<ExpressorGroup>& groups)
{
    const unsigned* size = space->GetDimensions();
    points.reserve(kPointGridColumns * kPointGridRows);
    for (int row = 0; row < kPointGridRows; ++row) {
        for (int column = 0; column < kPointGridColumns; ++column) {
            Expressor point;
            point.id = static_cast<int>(points.size()) + 1;
            point.x = (static_cast<float>(column) + 0.5f) * static_cast<float>(size[0]) / kPointGridColumns;
            point.y = (static_cast<float>(row) + 0.5f) * static_cast<float>(size[1]) / kPointGridRows;
            point.z = 0.5f * static_cast<float>(size[2]);
            point.intensity = static_cast<float>(1 + (column % 50));
            point.density = 1000.0f / static_cast<float>(1 + (column % 50));
            points.push_back(point);
        }
    }
    groups.resize(static_cast<std::size_t>(ontology->GetStructureCount()));
    for (std::size_t i = 0; i < groups.size(); ++i)
        groups[i].structure = ontology->GetStructureByIndex(static_cast<unsigned>(i));
    for (std::size_t i = 0; i < points.size(); ++i) {
        std::size_t group = 1 + (i / 500) % (groups.size() - 1);
        points[i].structure = groups[group].structure;
        groups[group].expressors.push_back(&points[i]);
    }
}

}
