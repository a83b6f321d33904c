/*
 * Gathers an update feed while an XML parser reports elements. Start tags reset the buffered text
 * and read an enclosure's attributes, character data fills the buffer, and end tags take the
 * release notes and check the minimum system version.
 */
#include "core/UpdateFeed.h"

#include "core/NumberConversions.h"
#include "core/XMLAttributes.h"

#include <algorithm>

namespace {

// Release notes of any sensible length fit; a feed that sends more is cut
// off instead of filling the memory.
constexpr std::size_t kMaxText = 1 << 20;

}

UpdateFeed::UpdateFeed(int ownBuild, SystemVersion runningSystem)
    : ownBuild(ownBuild)
    , runningSystem(runningSystem)
{
}

void UpdateFeed::StartElement(const char* name, const char** attributes)
{
    // Because text is cleared at each start tag, it holds only what followed the latest one, such
    // as a description's own text when it has no child elements.
    text.clear();
    if (!XmlMatches(name, "enclosure"))
        return;
    for (auto [attribute, value] : XmlAttributes(attributes)) {
        if (XmlMatches(attribute, "sparkle:version")) {
            // newerBuild only ever turns true, so any enclosure with a higher build sets it for
            // good.
            if (StringToInt(value) > ownBuild)
                newerBuild = true;
        } else if (XmlMatches(attribute, "sparkle:shortVersionString")) {
            displayVersion = value;
        } else if (XmlMatches(attribute, "length")) {
            downloadLength = StringToInt(value);
        } else if (XmlMatches(attribute, "url")) {
            downloadUrl = value;
        }
    }
}

void UpdateFeed::EndElement(const char* name)
{
    if (XmlMatches(name, "description")) {
        releaseNotes = text;
    } else if (XmlMatches(name, "sparkle:minimumSystemVersion")) {
        SystemVersion required = ParseSystemVersion(text);
        // A required version of 0.0, which comes from empty or unreadable text, is ignored.
        if (required > SystemVersion{} && required > runningSystem)
            systemFits = false;
    }
}

void UpdateFeed::CharacterData(const char* data, int length)
{
    // room drops to 0 once text reaches kMaxText, so any further data is discarded.
    std::size_t room = kMaxText - std::min(text.size(), kMaxText);
    text.append(data, std::min(static_cast<std::size_t>(length), room));
}
