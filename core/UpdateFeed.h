#pragma once

#include "core/SystemVersion.h"
#include "core/XMLParser.h"

#include <string>

// What the maker's update feed says about newer builds, read element by
// element: the enclosure's address, display version and length, whether its
// build is newer than this program's, the release notes, and whether the
// running system is new enough for it.
class UpdateFeed : public XMLElementHandler
{
public:
    UpdateFeed(int ownBuild, SystemVersion runningSystem);

    void StartElement(const char* name, const char** attributes) override;
    void EndElement(const char* name) override;
    void CharacterData(const char* text, int length) override;

    bool IsUpdateAvailable() const { return newerBuild && systemFits; }
    const std::string& GetDownloadUrl() const { return downloadUrl; }
    const std::string& GetVersionString() const { return displayVersion; }
    const std::string& GetReleaseNotes() const { return releaseNotes; }
    int GetDownloadLength() const { return downloadLength; }

private:
    int ownBuild;
    SystemVersion runningSystem;
    std::string downloadUrl;
    std::string displayVersion;
    std::string releaseNotes;
    std::string text;
    int downloadLength = 0;
    bool newerBuild = false;
    bool systemFits = true;
};
