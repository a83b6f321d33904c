/*
 * Keeps the names of the atlases the server offers, by id, in one process-wide map.
 * RememberServerAtlasNames replaces the map whole, and the lookups read it.
 */
#include "atlas/ServerAtlasNames.h"

#include <map>
#include <utility>

namespace {

std::map<int, std::string>& ServerNamesById()
{
    // A function-local static, built on first use.
    static std::map<int, std::string> names;
    return names;
}

}

void RememberServerAtlasNames(const std::vector<AvailableAtlas>& entries)
{
    std::map<int, std::string> names;
    for (const AvailableAtlas& entry : entries)
        names[entry.id] = entry.name;
    ServerNamesById() = std::move(names);
}

std::string FindServerAtlasName(int atlasId)
{
    auto found = ServerNamesById().find(atlasId);
    // An unknown id gives an empty string.
    return found == ServerNamesById().end() ? std::string() : found->second;
}

void ForgetServerAtlasNames()
{
    ServerNamesById().clear();
}
