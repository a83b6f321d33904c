#pragma once

#include "core/JSONElementHandler.h"
#include "scene/overlays/ProjectionPath.h"

#include <list>
#include <vector>

// Reads the projection-map service's reply: under "msg" one map per
// experiment with its "id", "density", ignored "injection-structures" and a
// "path" of point maps, each with a "coord" of three integers in the service's
// physical units and the point's "density" and "intensity". Other keys are
// ignored. Positions are divided by the grid spacing into voxels.
class ProjectionMapReader : public JSONElementHandler
{
public:
    explicit ProjectionMapReader(const float gridSpacing[3]);

    bool StartMap() override;
    bool EndMap() override;
    bool StartArray() override;
    bool EndArray() override;
    bool Value(const char* text, int length) override;

    std::list<ProjectionPath>& GetPaths() { return paths; }

private:
    void StartPath();
    void ResetPoint();

    float spacing[3];
    std::list<ProjectionPath> paths;
    bool insidePath = false;
    bool insideCoord = false;
    bool insideInjectionStructures = false;
    std::vector<int> coordinates;
    StreamLinePoint point;
};

// The paths of a whole reply, in document order; throws std::runtime_error
// or std::invalid_argument for a reply that is not JSON, a "coord" of five or
// more values, or an id that is not a decimal number. Other numbers read as
// the C library reads them: 0 for null or text without digits.
std::list<ProjectionPath> ReadProjectionMap(const unsigned char* data, int length, const float gridSpacing[3]);
