#pragma once

#include "data/Expressor.h"

#include <cstddef>
#include <vector>

// Fills a table that was sized beforehand with points in creation order,
// their ids running from 1.
class ExpressorFiller
{
public:
    explicit ExpressorFiller(std::vector<Expressor>& target)
        : table(target)
    {
    }

    // The next point, with its id and position set. Throws std::out_of_range
    // past the size the table was given.
    Expressor& Add(float x, float y, float z)
    {
        Expressor& point = table.at(used++);
        point.id = static_cast<int>(used);
        point.x = x;
        point.y = y;
        point.z = z;
        return point;
    }

private:
    std::vector<Expressor>& table;
    std::size_t used = 0;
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
