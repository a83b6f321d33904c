/*
 * A streaming JSON handler that builds projection paths while the parser walks the reply. A map
 * met under "msg" opens a path. StartArray and EndArray record whether the parser is inside
 * "path", "coord" or "injection-structures", and Value routes each scalar by its key and those
 * flags. Each point is built in `point` and appended to the last path when its map inside "path"
 * closes.
 */
#include "scene/overlays/ProjectionMapReader.h"

#include "core/JSONParser.h"
#include "core/NumberConversions.h"
#include "core/TextHelpers.h"

#include <string>

namespace {

constexpr std::size_t kCoordinateCount = 3;
// A coordinate array this long is not a point: the reply is refused.
constexpr std::size_t kRefusedCoordinateCount = 5;

}

ProjectionMapReader::ProjectionMapReader(const float gridSpacing[3])
    : spacing{gridSpacing[0], gridSpacing[1], gridSpacing[2]}
{
    ResetPoint();
}

void ProjectionMapReader::ResetPoint()
{
    // Density 1 and intensity 1000 are the values a point keeps when its map gives neither.
    point = StreamLinePoint();
    point.a = 1.0f;
    point.b = 1000.0f;
}

void ProjectionMapReader::StartPath()
{
    // An element that brought no point leaves its path to the next one,
    // which must not inherit its id or density.
    if (paths.empty() || !paths.back().points.empty())
        paths.emplace_back();
    else
        paths.back() = ProjectionPath();
    insidePath = false;
    insideCoord = false;
    insideInjectionStructures = false;
    coordinates.clear();
}

bool ProjectionMapReader::StartMap()
{
    const std::string key = GetCurrentKey();
    JSONElementHandler::StartMap();
    if (key == "msg")
        StartPath();
    else if (insidePath && key == "path")
        ResetPoint();
    return true;
}

bool ProjectionMapReader::EndMap()
{
    // A point is kept whenever a map inside "path" closes, even one without a "coord"; its
    // position then stays that of a default StreamLinePoint.
    if (insidePath && GetContainerKey() == "path" && !paths.empty())
        paths.back().points.push_back(point);
    return JSONElementHandler::EndMap();
}

bool ProjectionMapReader::StartArray()
{
    JSONElementHandler::StartArray();
    const std::string& key = GetCurrentKey();
    if (key == "path")
        insidePath = true;
    else if (key == "coord")
    {
        insideCoord = true;
        coordinates.clear();
    }
    else if (key == "injection-structures")
        insideInjectionStructures = true;
    return true;
}

bool ProjectionMapReader::EndArray()
{
    const std::string& key = GetContainerKey();
    if (key == "path")
        insidePath = false;
    else if (key == "coord")
    {
        // Only exactly three values set the position; one, two or four leave it where ResetPoint
        // put it. For example, a coord of 5000, 2500, 100 with spacing 100 gives voxel (50, 25,
        // 1).
        if (coordinates.size() == kCoordinateCount)
        {
            point.position = Vector3{static_cast<float>(coordinates[0]) / spacing[0],
                                     static_cast<float>(coordinates[1]) / spacing[1],
                                     static_cast<float>(coordinates[2]) / spacing[2]};
        }
        insideCoord = false;
    }
    else if (key == "injection-structures")
        insideInjectionStructures = false;
    return JSONElementHandler::EndArray();
}

bool ProjectionMapReader::Value(const char* text, int length)
{
    // A JSON null arrives without text and reads as the number 0; numbers
    // read as the C library reads them, "+5" as 5 and text without digits as 0.
    const std::string value = text ? std::string(text, static_cast<std::size_t>(length)) : std::string();
    const std::string& key = GetCurrentKey();
    // Values inside injection structures are skipped before any key is looked at, so their ids and
    // densities never reach the path or its points.
    if (insideInjectionStructures)
        return true;
    if (insideCoord && key == "coord")
    {
        coordinates.push_back(StringToInt(value.c_str()));
        // Returning false stops the parse at the fifth value, which is what turns an overlong
        // coord into an error.
        return coordinates.size() < kRefusedCoordinateCount;
    }
    if (insidePath)
    {
        if (key == "density")
            point.a = static_cast<float>(StringToDouble(value.c_str()));
        else if (key == "intensity")
            point.b = static_cast<float>(StringToDouble(value.c_str()));
        return true;
    }
    // Values met before the first "msg" map have no path to go to.
    if (paths.empty())
        return true;
    // An id of null is no id: the experiment keeps id 0.
    if (key == "id" && text)
        paths.back().experimentId = static_cast<unsigned>(ParseUnsigned(value));
    else if (key == "density")
        paths.back().density = static_cast<float>(StringToDouble(value.c_str()));
    return true;
}

std::list<ProjectionPath> ReadProjectionMap(const unsigned char* data, int length, const float gridSpacing[3])
{
    ProjectionMapReader reader(gridSpacing);
    JSONParser parser(&reader);
    parser.Parse(data, length, true);
    return std::move(reader.GetPaths());
}
