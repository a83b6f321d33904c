#include "atlas/PointSet.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/Image3d.h"
#include "atlas/SampleTable.h"
#include "atlas/SurfacePointsFile.h"

#include <cstdint>
#include <cstring>

namespace {

bool EndsWith(const char* text, const char* suffix)
{
    std::size_t length = std::strlen(text);
    std::size_t suffixLength = std::strlen(suffix);
    return length >= suffixLength && std::strcmp(text + length - suffixLength, suffix) == 0;
}

}

PointSet::PointSet(const char* path, AtlasSpace* space)
{
    Load(path, space);
}

void PointSet::Load(const char* path, AtlasSpace* space)
{
    points.clear();
    // A list of the same length would otherwise keep the old file's index.
    pointIndex.clear();
    indexedPointCount = 0;
    if (EndsWith(path, ".csv"))
        ReadCsv(path);
    else
        ReadSurfacePoints(path);
    if (space)
        ConvertForSpace(space);
}

void PointSet::ReadSurfacePoints(const char* path)
{
    ReadSurfacePointsFile(path, &points);
}

void PointSet::ReadCsv(const char* path)
{
    ReadSampleTable(path, &points);
}

// Structures are looked up on one annotation grid of 100 units per voxel,
// whatever the atlas's own grids, at the physical position the file gave.
void PointSet::ConvertForSpace(AtlasSpace* space)
{
    static const unsigned kLookupSize[3] = {133, 81, 115};
    static const float kLookupSpacing[3] = {100, 100, 100};
    const float* spacing = space->GetViewVolumeSpacing();
    Image3d* lookup = space->GetAnnotationAtResolution(kLookupSize, kLookupSpacing);
    BrainOntology* ontology = space->GetParentAtlas()->GetOntology();
    const float scale[3] = {100 / spacing[0], 100 / spacing[1], 100 / spacing[2]};
    for (SamplePoint& point : points) {
        point.x = scale[0] * point.x;
        point.y = scale[1] * point.y;
        point.z = scale[2] * point.z;
        float value = lookup->SampleAt(point.x * spacing[0], point.y * spacing[1], point.z * spacing[2]);
        // Annotation voxels are 8 or 16-bit, so the value is a whole number
        // that an unsigned short holds.
        point.structure = ontology->GetStructureByAnnotationId(static_cast<unsigned short>(value));
    }
}

const std::unordered_map<int, SamplePoint>& PointSet::GetPointIndex()
{
    if (indexedPointCount == points.size())
        return pointIndex;
    pointIndex.clear();
    pointIndex.reserve(points.size());
    for (const SamplePoint& point : points)
        pointIndex.emplace(point.id, point);
    indexedPointCount = points.size();
    return pointIndex;
}
