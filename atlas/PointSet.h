#pragma once

#include "atlas/SamplePoint.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

class AtlasSpace;

// A list of sample points in an atlas space, read from a sample table
// (".csv") or a binary surface-points file, or filled directly by whoever
// collects the points. Points are found by id through the point index.
class PointSet
{
public:
    PointSet() = default;
    // Loads at once; the errors of Load leave the constructor.
    PointSet(const char* path, AtlasSpace* space);
    virtual ~PointSet() = default;

    // Replaces the points with those of the file: a path ending in ".csv"
    // (case matters) is a sample table, anything else a surface-points file.
    // With a space, positions become view-volume voxels of that space and
    // every point gets the structure at its position; without one, points
    // keep their stored coordinates and no structure.
    virtual void Load(const char* path, AtlasSpace* space);
    // Both append to the points. Errors are std::runtime_error with the
    // user's sentence; a table's unreadable id raises std::invalid_argument
    // with the text, keeping the points read before it.
    virtual void ReadSurfacePoints(const char* path);
    virtual void ReadCsv(const char* path);

    std::vector<SamplePoint>& GetPoints() { return points; }
    const std::vector<SamplePoint>& GetPoints() const { return points; }

    // Points by id, the first point of each id. Rebuilt when the number of
    // points has changed since it was built, not when points changed in
    // place.
    const std::unordered_map<int, SamplePoint>& GetPointIndex();

private:
    void ConvertForSpace(AtlasSpace* space);

    std::vector<SamplePoint> points;
    std::unordered_map<int, SamplePoint> pointIndex;
    // Counted apart from the index, which holds fewer entries than there are
    // points when ids repeat.
    std::size_t indexedPointCount = 0;
};
