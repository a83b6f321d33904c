#pragma once

#include "data/Expressor.h"

#include <cstddef>
#include <stdexcept>
#include <vector>

// Fills an empty table that has room for every point with points in creation
// order, their ids running from 1. Each point is written once, and the table
// never reallocates.
class ExpressorFiller
{
public:
    explicit ExpressorFiller(std::vector<Expressor>& target)
        : table(target)
    {
    }

    // The next point, with its id and position set and nothing else. Throws
    // std::out_of_range when the table has no more room.
    Expressor& Add(float x, float y, float z)
    {
        if (table.size() == table.capacity())
            throw std::out_of_range("More points than counted.");
        Expressor& point = table.emplace_back();
        point.id = static_cast<int>(table.size());
        point.x = x;
        point.y = y;
        point.z = z;
        return point;
    }

private:
    std::vector<Expressor>& table;
};

// Calls visit(x, y, z, voxel) for every voxel in storage order: x fastest,
// then y, then z; voxel is the voxel's position in the buffer.
template <class Visit> void ForEachVoxel(const unsigned dims[3], Visit visit)
{
    std::size_t voxel = 0;
    for (unsigned z = 0; z < dims[2]; ++z) {
        for (unsigned y = 0; y < dims[1]; ++y) {
            for (unsigned x = 0; x < dims[0]; ++x, ++voxel)
                visit(x, y, z, voxel);
        }
    }
}
