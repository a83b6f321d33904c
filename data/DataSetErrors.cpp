#include "data/DataSetErrors.h"

#include "atlas/AtlasProductNames.h"

#include <algorithm>
#include <cctype>

namespace {

// The maker's atlases file their data sets under their id written with four
// digits ("0378").
const char* ProductNameOfProject(const std::string& project)
{
    if (project.empty() || project.size() > 9 ||
        !std::all_of(project.begin(), project.end(), [](unsigned char c) { return std::isdigit(c); }))
        return nullptr;
    return FindAtlasProductName(static_cast<unsigned>(std::stoul(project)));
}

}

std::string AtlasNotAvailableFor(const std::string& project, const std::string& spaceName)
{
    if (project.empty())
        return kAtlasNotAvailable;
    const char* product = ProductNameOfProject(project);
    const std::string atlas = product ? std::string("the ") + product : "the atlas of project " + project;
    const std::string needs = spaceName.empty() ? atlas : "space " + spaceName + " of " + atlas;
    return std::string(kAtlasNotAvailable) + ": it needs " + needs + ".";
}
