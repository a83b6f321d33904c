#pragma once

#include "scene/overlays/ProjectionPath.h"
#include "scene/overlays/VantorRenderer.h"

#include <list>

// The projection map of an adult mouse atlas's scene: for each new seed it
// asks the projection-map service which injection experiments project to
// the seed, and draws each experiment's path as a lit tube ending in a glyph
// at the injection site, coloured by the structure the site lies in. It uses
// the seed layer's request plumbing; it has no volume. GUI thread only.
class ProjectionMapRenderer : public VantorRenderer, public ProjectionMapLayer
{
public:
    // Throws std::invalid_argument when the view has no space or the space
    // no atlas.
    explicit ProjectionMapRenderer(SpaceScene* view);
    ~ProjectionMapRenderer() override;

    // A reply that does not read empties the map without a word.
    void DownloadComplete(const unsigned char* data, int length) override;
    void DownloadFailed(const std::string& message) override;

    void Render() override;
    // -1: the map takes no part in depth picking.
    float PickDepth(int x, int y) override;
    // Errors are dropped: the seed is asked for again next time.
    void RequestSeed(const float point[3]) override;
    void SetDisplayWindow(int, int, int, int) override {}
    // On the seed space's grid whatever the atlas, rounded to the nearest
    // voxel.
    bool ComputeSeedVoxel(const float point[3], unsigned seed[3]) override;
    void UpdateVolume() override {}

    bool PickInjectionSite(const Vector3& origin, const Vector3& direction, InjectionSite* site) override;
    // The distance along the ray to the nearest injection site within 0.75
    // of it, less 0.75, with that site's path; FLT_MAX and null when none is
    // that near. Of equal distances the earlier path wins.
    virtual float PickInjectionSite(const Vector3& origin, const Vector3& direction, const ProjectionPath** hit);
    // Replaces the paths with those of a reply; on a fault the map is left
    // empty and the error goes on to the caller.
    virtual void ParseProjectionMap(const unsigned char* data, int length);

    const std::list<ProjectionPath>& GetPaths() const { return paths; }

private:
    // Normals for the tube, the site's values and the site's structure.
    void CompletePaths();

    std::list<ProjectionPath> paths;
};

// The radius of the glyph at an injection site: ten times the path's
// density, within 0.15 to 0.8.
float InjectionGlyphRadius(float density);
