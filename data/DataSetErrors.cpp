#include "data/DataSetErrors.h"

#include "atlas/AtlasProductNames.h"
#include "atlas/ServerAtlasNames.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// The maker's atlases file their data sets under their id written with four
// digits ("0378"); 0 for any other project.
int AtlasIdOfProject(const std::string& project)
{
    if (project.empty() || project.size() > 9 ||
        !std::all_of(project.begin(), project.end(), [](unsigned char c) { return std::isdigit(c); }))
        return 0;
    return std::stoi(project);
}

// The atlas as the user can find it: under the name the server's atlas list
// gave it, which the Download Atlases dialog shows, else under the maker's
// product name; empty when the program knows neither.
std::string KnownAtlasName(const std::string& project, int atlasId)
{
    const std::array<int, 2> ids = {AtlasIdOfProject(project), atlasId};
    for (int id : ids) {
        if (id == 0)
            continue;
        const std::string listed = FindServerAtlasName(id);
        if (!listed.empty())
            return "the atlas \"" + listed + "\"";
    }
    for (int id : ids) {
        if (id <= 0)
            continue;
        if (const char* product = FindAtlasProductName(static_cast<unsigned>(id)))
            return std::string("the ") + product;
    }
    return "";
}

}

std::string AtlasNotAvailableFor(const std::string& project, const std::string& spaceName, int atlasId)
{
    std::string atlas = KnownAtlasName(project, atlasId);
    if (atlas.empty()) {
        if (project.empty())
            return kAtlasNotAvailable;
        atlas = "the atlas of project " + project;
    }
    const std::string needs = spaceName.empty() ? atlas : "space " + spaceName + " of " + atlas;
    return std::string(kAtlasNotAvailable) + ": it needs " + needs + ".";
}
