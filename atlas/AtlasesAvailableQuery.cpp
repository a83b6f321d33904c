#include "atlas/AtlasesAvailableQuery.h"

#include "atlas/AtlasesAvailableQueryListener.h"
#include "atlas/ServerAtlasNames.h"
#include "core/NetFile.h"
#include "core/UserPreferences.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

AtlasesAvailableQuery::AtlasesAvailableQuery(AtlasesAvailableQueryListener* listener)
    : listener(listener)
    , parser(this)
{
    const std::string& url = UserPreferences::Instance()->GetAtlasListUrl();
    if (!url.empty())
        transfer = NetFile::Open(url, this, false);
    if (!transfer)
        throw std::runtime_error("Atlas check failed: invalid server address.");
}

AtlasesAvailableQuery::~AtlasesAvailableQuery()
{
    Cancel();
}

void AtlasesAvailableQuery::DataReceived(const unsigned char* chunk, int length)
{
    if (Parse(chunk, length, false))
        return;
    Cancel();
    Report();
}

void AtlasesAvailableQuery::DownloadComplete(const unsigned char* data, int length)
{
    transfer = nullptr;
    Parse(data, length, true);
    Report();
}

void AtlasesAvailableQuery::DownloadFailed(const std::string& message)
{
    transfer = nullptr;
    Parse(nullptr, 0, true);
    if (listener)
        listener->AtlasListFailed(this, message);
}

void AtlasesAvailableQuery::Cancel()
{
    if (transfer)
        transfer->Cancel();
    transfer = nullptr;
}

int AtlasesAvailableQuery::GetAtlasCount()
{
    return static_cast<int>(list.Entries().size());
}

AvailableAtlas& AtlasesAvailableQuery::GetAtlas(int index)
{
    return list.Entries()[index];
}

bool AtlasesAvailableQuery::HasInstallableAtlases()
{
    const std::vector<AvailableAtlas>& entries = list.Entries();
    return std::any_of(entries.begin(), entries.end(), [](const AvailableAtlas& entry) { return entry.installable; });
}

void AtlasesAvailableQuery::StartElement(const char* name, const char** attributes)
{
    list.StartElement(name, attributes);
}

bool AtlasesAvailableQuery::Parse(const unsigned char* data, int length, bool final)
{
    // Malformed XML only ends the list early; what was read before counts.
    // Looking up the installed atlases may throw, as it creates the atlas
    // set: that ends the query with the set's own sentence.
    try {
        parser.Parse(reinterpret_cast<const char*>(data), length, final);
        return true;
    } catch (const std::exception& error) {
        parseError = error.what();
        return false;
    }
}

void AtlasesAvailableQuery::Report()
{
    // Data sets of atlases that are not installed are then named as the
    // user finds them in the list.
    if (!parseError && !list.Entries().empty())
        RememberServerAtlasNames(list.Entries());
    if (!listener)
        return;
    if (parseError)
        listener->AtlasListFailed(this, *parseError);
    else if (list.Entries().empty())
        listener->AtlasListFailed(this, "No atlases available for download.");
    else
        listener->AtlasListReceived(this);
}
