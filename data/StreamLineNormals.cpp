#include "data/StreamLineNormals.h"

#include <cmath>

namespace {

// The perpendicular that lies in the plane of the segment's first non-zero
// axis k and the axis after it, pointing along that next axis. Worked in
// double precision, where neither the difference of two floats nor the ratio
// of two such differences can overflow, so a segment almost along one axis
// still gets a finite unit normal.
Vector3 SegmentNormal(const Vector3& from, const Vector3& to)
{
    const double d[3] = {static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y,
                         static_cast<double>(to.z) - from.z};
    if (!std::isfinite(d[0]) || !std::isfinite(d[1]) || !std::isfinite(d[2]))
        return {};
    for (int k = 0; k < 3; ++k) {
        if (d[k] == 0)
            continue;
        int next = (k + 1) % 3;
        double along = -d[next] / d[k];
        double length = std::sqrt(along * along + 1);
        float n[3] = {};
        n[k] = static_cast<float>(along / length);
        n[next] = static_cast<float>(1 / length);
        return {n[0], n[1], n[2]};
    }
    return {};
}

}

void ComputeStreamLineNormals(std::span<StreamLinePoint> line)
{
    std::size_t count = line.size();
    if (count < 2)
        return;
    for (std::size_t i = 0; i + 1 < count; ++i)
        line[i].normal = SegmentNormal(line[i].position, line[i + 1].position);
    line[count - 1].normal = line[count - 2].normal;
}
