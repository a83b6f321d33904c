/*
 * Draws the projection map that the service returns for a seed, reusing VantorRenderer's seed and
 * transfer handling. RequestSeed builds the URL and starts a download. DownloadComplete parses the
 * reply into `paths` with ReadProjectionMap, and CompletePaths adds tube normals and looks up each
 * injection site's structure in an annotation. Render draws each path as a tube with an
 * icosahedron at its last point, and picking tests a ray against those sites only.
 */
#include "scene/overlays/ProjectionMapRenderer.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "atlas/Image3d.h"
#include "core/FloatLimits.h"
#include "core/VectorMath.h"
#include "data/BrainExpressionModel.h"
#include "data/StreamLineNormals.h"
#include "gl/GLBeginEndScope.h"
#include "gl/GLIcosahedron.h"
#include "scene/common/SpaceScene.h"
#include "scene/layers/StreamLineTube.h"
#include "scene/overlays/ProjectionMapReader.h"
#include "scene/overlays/SeedVoxel.h"
#include "scene/overlays/VantorUrl.h"

#include <GL/glew.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace {

constexpr const char* kProjectionProject = "0378";
constexpr float kSiteRadius = 0.75f;
// The grid of the annotation that names the injection sites' structures.
constexpr unsigned kAnnotationGrid[3] = {133, 81, 115};
constexpr float kAnnotationSpacing[3] = {100.0f, 100.0f, 100.0f};

}

float InjectionGlyphRadius(float density)
{
    // For example, a density of 0.05 gives 0.5; 0.01 gives 0.1, raised to 0.15; 0.2 gives 2, cut
    // to 0.8.
    return ClampFloat(density * 10.0f, 0.15f, 0.8f);
}

// The base's default constructor leaves no volume display. The grid is copied directly rather than
// through SetGrid, so no voxel buffer is made, and its spacing later divides the reply's
// coordinates.
ProjectionMapRenderer::ProjectionMapRenderer(SpaceScene* scene)
{
    AtlasSpace* space = RequireAtlasSpace(scene);
    view = scene;
    std::copy(space->GetDimensions(), space->GetDimensions() + 3, gridDimensions);
    std::copy(space->GetViewVolumeSpacing(), space->GetViewVolumeSpacing() + 3, gridSpacing);
}

ProjectionMapRenderer::~ProjectionMapRenderer() = default;

void ProjectionMapRenderer::DownloadComplete(const unsigned char* data, int length)
{
    // The transfer has finished, so it is forgotten before anything can throw, and CancelTransfer
    // later has nothing to cancel.
    pendingTransfer = nullptr;
    try
    {
        ParseProjectionMap(data, length);
    }
    catch (const std::exception&)
    {
        // ParseProjectionMap has already emptied the list on a fault, but its own redraw was
        // skipped; this redraw is what takes the old paths off the screen.
        paths.clear();
        view->Redraw();
    }
}

void ProjectionMapRenderer::DownloadFailed(const std::string&)
{
    pendingTransfer = nullptr;
    paths.clear();
    view->Redraw();
}

float ProjectionMapRenderer::PickDepth(int, int)
{
    return -1.0f;
}

void ProjectionMapRenderer::RequestSeed(const float point[3])
{
    try
    {
        unsigned next[3];
        if (!IsNewSeed(point, next))
            return;
        AtlasSpace* seedSpace = view->GetModel()->GetSeedSpace();
        AtlasSpace* viewSpace = view->GetAtlasSpace();
        const std::string url = MakeProjectionMapUrl(viewSpace->GetAtlas()->GetBaseUrl(kProjectionProject),
                                                     seedSpace->GetName(), viewSpace->GetName(), next);
        StartTransfer(url, "Could not connect to projection map server.");
        // The seed is stored only once StartTransfer has not thrown, so after a failed connection
        // the same point still counts as new.
        std::copy(next, next + 3, seed);
    }
    catch (const std::exception&)
    {
        // An atlas without the projection project has no map to show.
    }
}

bool ProjectionMapRenderer::ComputeSeedVoxel(const float point[3], unsigned seedOut[3])
{
    AtlasSpace* space = view ? view->GetAtlasSpace() : nullptr;
    if (!space || !space->GetAtlas())
        return false;
    AtlasSpace* seedSpace = view->GetModel()->GetSeedSpace();
    if (!seedSpace)
        return false;
    // Rounded, unlike the base: on a seed grid of 100 voxels, a point of 0.456 gives 45.6 + 0.5,
    // which is index 46 rather than 45.
    return ComputeGridSeed(point, seedSpace->GetDimensions(), seedSpace->GetViewVolumeSpacing(), true, seedOut);
}

void ProjectionMapRenderer::ParseProjectionMap(const unsigned char* data, int length)
{
    paths.clear();
    try
    {
        paths = ReadProjectionMap(data, length, gridSpacing);
        CompletePaths();
    }
    catch (...)
    {
        paths.clear();
        throw;
    }
    view->Redraw();
}

void ProjectionMapRenderer::CompletePaths()
{
    AtlasSpace* space = view->GetAtlasSpace();
    Image3d* annotation = space->GetAnnotationAtResolution(kAnnotationGrid, kAnnotationSpacing);
    BrainOntology* ontology = space->GetParentAtlas()->GetOntology();
    for (ProjectionPath& path : paths)
    {
        if (path.points.empty())
            continue;
        ComputeStreamLineNormals(path.points);
        StreamLinePoint& site = path.points.back();
        // The site takes density 1 and intensity 10000, whatever the reply gave it.
        site.a = 1.0f;
        site.b = 10000.0f;
        // The annotation is sampled in physical units, so voxel positions are multiplied back by
        // the grid spacing.
        const float value = annotation->SampleAt(gridSpacing[0] * site.position.x, gridSpacing[1] * site.position.y,
                                                 gridSpacing[2] * site.position.z);
        // The sampled value is truncated and its low 16 bits are used as the annotation id; a null
        // structure leaves the path white in Render.
        path.injectionStructure =
            ontology->GetStructureByAnnotationId(static_cast<std::uint16_t>(TruncateToInt(value) & 0xFFFF));
    }
}

void ProjectionMapRenderer::Render()
{
    static const GLIcosahedron icosahedron;
    for (const ProjectionPath& path : paths)
    {
        if (path.points.empty())
            continue;
        float rgb[3] = {1.0f, 1.0f, 1.0f};
        if (const BrainStructure* structure = path.injectionStructure)
        {
            rgb[0] = static_cast<float>(structure->red) / 255.0f;
            rgb[1] = static_cast<float>(structure->green) / 255.0f;
            rgb[2] = static_cast<float>(structure->blue) / 255.0f;
        }
        DrawStreamLine(path.points, rgb, false, 1.0f);
        // The glyph takes the path's colour, which is set again after the tube has been drawn.
        glColor3fv(rgb);
        const Vector3& site = path.points.back().position;
        GLBeginEndScope triangles(GL_TRIANGLES);
        icosahedron.Draw(site.x, site.y, site.z, InjectionGlyphRadius(path.density), false);
    }
}

float ProjectionMapRenderer::PickInjectionSite(const Vector3& origin, const Vector3& direction,
                                               const ProjectionPath** hit)
{
    *hit = nullptr;
    float best = FLT_MAX;
    for (const ProjectionPath& path : paths)
    {
        if (path.points.empty())
            continue;
        const Vector3& site = path.points.back().position;
        // Written as a negated test so that a NaN distance counts as a miss.
        if (!(PointLineDistance(origin, direction, site) <= kSiteRadius))
            continue;
        const float dx = origin.x - site.x;
        const float dy = origin.y - site.y;
        const float dz = origin.z - site.z;
        // The straight distance from the ray origin to the site's centre, less the radius; a site
        // 10 away gives 9.25.
        const float distance = static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy + dz * dz))) -
                               kSiteRadius;
        if (distance < best)
        {
            best = distance;
            *hit = &path;
        }
    }
    return best;
}

bool ProjectionMapRenderer::PickInjectionSite(const Vector3& origin, const Vector3& direction, InjectionSite* site)
{
    const ProjectionPath* hit = nullptr;
    PickInjectionSite(origin, direction, &hit);
    if (!hit)
        return false;
    // The path is copied as positions only, in voxels, from the seed end to the site.
    site->experimentId = static_cast<int>(hit->experimentId);
    site->path.clear();
    for (const StreamLinePoint& point : hit->points)
        site->path.push_back(point.position);
    return true;
}
