/*
 * Draws the space's sample points as sized, coloured icosahedra and picks them by ray. For each
 * call, ReadShown fills a Shown snapshot of the point set, highlight, expression filter,
 * cutting-plane box and spacing. Draw and Pick both go through Shown::RadiusOf, so a point can be
 * picked exactly when it would be drawn. Only the first pointCount points, counted at
 * construction, are ever looked at.
 */
#include "scene/layers/PointSetRenderer.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/PointSet.h"
#include "core/VectorMath.h"
#include "data/BrainExpressionModel.h"
#include "gl/GLBeginEndScope.h"
#include "scene/common/SpaceScene.h"

#include <GL/glew.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

namespace {

constexpr int SamplePointsRecordId = 10000;
// A highlighted point's radius grows by a tenth.
constexpr float HighlightGrowth = 1.1f;

}

struct PointSetRenderer::Shown
{
    std::shared_ptr<PointSet> set;
    std::size_t count = 0;
    const BrainStructure* highlighted = nullptr;
    StructureMask filter;
    float lower[3] = {0, 0, 0};
    float upper[3] = {0, 0, 0};
    float spacing = 0;

    // The radius of a point that is drawn, in view-volume voxels; 0 for one
    // that is not.
    float RadiusOf(const SamplePoint& point) const
    {
        // A point is hidden when its size is 0, negative or NaN, when it has no structure, or when
        // its structure lies outside the filter.
        if (!(point.size > 0) || !point.structure || !point.structure->selfMask.Intersects(filter))
            return 0;
        const float position[3] = {point.x, point.y, point.z};
        for (int axis = 0; axis < 3; ++axis)
            if (!(position[axis] >= lower[axis] && position[axis] <= upper[axis]))
                return 0;
        // This is the radius of a sphere of volume size, times 1000 over the x spacing. A size of
        // 4.18879 gives radius 1, which at spacing 10 becomes 100.
        return std::pow((3 * point.size / 4) / 3.1415927f, 1.0f / 3) * 1000 / spacing;
    }
};

PointSetRenderer::PointSetRenderer(SpaceScene* view)
    : view(view)
{
    if (std::shared_ptr<PointSet> set = view->GetAtlasSpace()->GetSamplePoints())
        pointCount = set->GetPoints().size();
}

bool PointSetRenderer::ReadShown(Shown* shown)
{
    AtlasSpace* space = view->GetAtlasSpace();
    BrainExpressionModel* model = view->GetModel();
    // Unknown ids find the no-annotation record, which switches nothing.
    const BrainStructure* layer = space->GetAtlas()->GetOntology()->FindStructureById(SamplePointsRecordId);
    // The layer is off when the id resolves to the no-annotation record, or when the model's atlas
    // structures leave it out.
    if (layer->annotationId == 0 || !model->GetAtlasStructures().Intersects(layer->selfMask))
        return false;
    shown->set = space->GetSamplePoints();
    if (!shown->set)
        return false;
    // The set may have lost points since they were counted.
    shown->count = std::min(pointCount, shown->set->GetPoints().size());
    shown->highlighted = model->GetHighlightedStructure();
    shown->filter = model->GetExpressionFilter();
    const unsigned* dims = space->GetDimensions();
    for (int axis = 0; axis < 3; ++axis)
    {
        // Cutting planes are fractions of each dimension; for example, 0.25 of 200 voxels gives a
        // bound of 50.
        shown->lower[axis] = model->GetCuttingPlane(axis, true) * static_cast<float>(dims[axis]);
        shown->upper[axis] = model->GetCuttingPlane(axis, false) * static_cast<float>(dims[axis]);
    }
    shown->spacing = space->GetViewVolumeSpacing()[0];
    return true;
}

void PointSetRenderer::Draw(int nameBase)
{
    Shown shown;
    if (!ReadShown(&shown))
        return;
    const bool selectionPass = nameBase > 0;
    // Outside a selection pass every glyph goes into one primitive; inside
    // it each glyph has its own, so that names can change between them.
    std::optional<GLBeginEndScope> triangles;
    if (!selectionPass)
        triangles.emplace(GL_TRIANGLES);
    const std::vector<SamplePoint>& points = shown.set->GetPoints();
    for (std::size_t i = 0; i < shown.count; ++i)
    {
        const SamplePoint& point = points[i];
        float radius = shown.RadiusOf(point);
        if (radius == 0)
            continue;
        // RadiusOf has ruled out a null structure, so with no highlight this never matches.
        if (point.structure == shown.highlighted)
        {
            glColor4f(0, 0.8f, 0, 1);
            radius *= HighlightGrowth;
        }
        else
        {
            const BrainStructure& s = *point.structure;
            // Unhighlighted points take their structure's colour at 70%.
            glColor4f(s.red / 255.0f * 0.7f, s.green / 255.0f * 0.7f, s.blue / 255.0f * 0.7f, 1);
        }
        if (selectionPass)
            glLoadName(static_cast<GLuint>(nameBase + point.structure->index));
        glyph.Draw(point.x, point.y, point.z, radius, selectionPass);
    }
}

float PointSetRenderer::Pick(const Vector3& origin, const Vector3& direction, const SamplePoint** point)
{
    *point = nullptr;
    Shown shown;
    if (!ReadShown(&shown))
        return FLT_MAX;
    float best = FLT_MAX;
    const std::vector<SamplePoint>& points = shown.set->GetPoints();
    for (std::size_t i = 0; i < shown.count; ++i)
    {
        const SamplePoint& candidate = points[i];
        const float radius = shown.RadiusOf(candidate);
        if (radius == 0)
            continue;
        const Vector3 centre{candidate.x, candidate.y, candidate.z};
        // Points whose centre lies farther from the ray's line than their radius are missed.
        if (PointLineDistance(origin, direction, centre) > radius)
            continue;
        Vector3 offset;
        Subtract(origin, centre, &offset);
        // The distance to the surface is measured along the straight line to the centre, not along
        // the ray: from 10 away with radius 2 it is 8.
        const float distance = std::sqrt(Dot(offset, offset)) - radius;
        if (distance < best)
        {
            best = distance;
            *point = &candidate;
        }
    }
    return best;
}
