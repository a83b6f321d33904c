#pragma once

#include <string>

// One atlas that the server offers for download.
struct AvailableAtlas
{
    std::string name;
    std::string url;
    std::string datePublished;
    int id = 0;
    int version = 0;
    // The package size in bytes, for the download progress.
    int size = 0;
    // Not installed, or newer than the installed atlas of that id.
    bool installable = true;
};

// The atlas name becomes a folder name below the atlases root, so it must
// name exactly one new folder there: not empty, not "." or "..", and without
// a separator or NUL.
bool IsUsableAtlasFolderName(const std::string& name);
