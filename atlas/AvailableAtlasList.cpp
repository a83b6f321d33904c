/*
 * Builds the downloadable-atlas list from "atlas" elements. StartElement reads each element's
 * attributes into a candidate and drops those this build or the folder rules cannot use. It then
 * checks the candidate against any installed atlas of the same id and hands it to Accept, which
 * keeps one entry per id. Versions compare as unsigned 32-bit numbers, so a negative version ranks
 * above every positive one.
 */
#include "atlas/AvailableAtlasList.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "core/NumberConversions.h"
#include "core/UserPreferences.h"
#include "core/XMLAttributes.h"

#include <algorithm>
#include <cstdint>

namespace {

bool IsUsable(const AvailableAtlas& candidate, int minimumBuild)
{
    return minimumBuild <= UserPreferences::Instance()->GetBuildNumber() && candidate.id != 0 && candidate.version != 0
        && !candidate.url.empty() && IsUsableAtlasFolderName(candidate.name);
}

bool IsLower(int version, int than)
{
    return static_cast<std::uint32_t>(version) < static_cast<std::uint32_t>(than);
}

}

void AvailableAtlasList::StartElement(const char* name, const char** attributes)
{
    if (!XmlMatches(name, "atlas"))
        return;
    AvailableAtlas candidate;
    int minimumBuild = 0;
    // Reading stops at the first attribute without a value; attributes after it are ignored.
    for (auto [attribute, value] : XmlAttributes(attributes)) {
        if (!value)
            break;
        if (XmlMatches(attribute, "name"))
            candidate.name = value;
        else if (XmlMatches(attribute, "url"))
            candidate.url = value;
        else if (XmlMatches(attribute, "datePublished"))
            candidate.datePublished = value;
        else if (XmlMatches(attribute, "id"))
            candidate.id = StringToInt(value);
        else if (XmlMatches(attribute, "version"))
            candidate.version = StringToInt(value);
        else if (XmlMatches(attribute, "size"))
            candidate.size = StringToInt(value);
        else if (XmlMatches(attribute, "minAppVersion"))
            minimumBuild = StringToInt(value);
    }
    if (!IsUsable(candidate, minimumBuild))
        return;
    // With no installed atlas of that id the candidate stays installable; with one, only a
    // strictly higher version is.
    if (const Atlas* installed = AtlasSet::FindAtlas(candidate.id))
        candidate.installable = IsLower(installed->GetVersion(), candidate.version);
    Accept(candidate);
}

void AvailableAtlasList::Accept(const AvailableAtlas& candidate)
{
    auto same = std::find_if(entries.begin(), entries.end(),
                             [&](const AvailableAtlas& entry) { return entry.id == candidate.id; });
    // A repeated id replaces the entry in place when its version is equal or higher, so of two
    // equal versions the later wins. For example, id 5 at version 3 and then at version 2 keeps
    // version 3.
    if (same == entries.end())
        entries.push_back(candidate);
    else if (!IsLower(candidate.version, same->version))
        *same = candidate;
}
