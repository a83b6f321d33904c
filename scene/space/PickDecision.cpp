/*
 * Ranks the hits of one pick. Box faces come first, then slices, samples and structure meshes, and
 * each wins only when nearer than the layers it must beat. A volume hit needs a window depth
 * strictly between 0 and 1 and must be nearer than samples and meshes.
 */
#include "scene/space/PickDecision.h"

PickTarget ChoosePickTarget(const PickHits& hits)
{
    if (hits.boxFace >= 0 && hits.slice > hits.box && hits.mesh > hits.box)
        return PickTarget::BoxFace;
    if (hits.sliceAxis >= 0 && hits.sample > hits.slice && hits.mesh > hits.slice)
        return PickTarget::Slice;
    // A translucent mesh never hides a sample, and a tie between mesh and sample goes to the
    // sample.
    if (hits.sampleFound && (hits.mesh >= hits.sample || hits.translucent))
        return PickTarget::Sample;
    if (hits.structureFound)
        return PickTarget::Structure;
    return PickTarget::Nothing;
}

bool IsVolumeHitNearest(float windowDepth, float distance, const PickHits& hits)
{
    return windowDepth > 0 && windowDepth < 1 && distance < hits.sample && distance < hits.mesh;
}

bool IsInsideVolume(const float point[3], const unsigned dimensions[3])
{
    for (int axis = 0; axis < 3; ++axis) {
        // The bounds are exclusive: 0, the dimension itself and NaN all fail.
        if (!(point[axis] > 0 && point[axis] < static_cast<float>(dimensions[axis])))
            return false;
    }
    return true;
}
