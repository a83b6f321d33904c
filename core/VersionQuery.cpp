/*
 * A self-deleting query: the constructor opens the feed transfer, each chunk is fed to the XML
 * parser that fills the feed, and the completion or failure callback finishes the parse, tells the
 * listener once, and then deletes the object. Cancel deletes it without telling the listener.
 */
#include "core/VersionQuery.h"

#include "core/NetFile.h"
#include "core/UserPreferences.h"
#include "core/VersionQueryListener.h"

#include <stdexcept>

// Delegates with this program's build and the running system version, or a default SystemVersion
// when that cannot be read.
VersionQuery::VersionQuery(VersionQueryListener* listener)
    : VersionQuery(listener, UserPreferences::Instance()->GetBuildNumber(),
                   RunningSystemVersion().value_or(SystemVersion{}))
{
}

VersionQuery::VersionQuery(VersionQueryListener* listener, int ownBuild, SystemVersion runningSystem)
    : listener(listener)
    , feed(ownBuild, runningSystem)
    , parser(&feed)
{
    const std::string& url = UserPreferences::Instance()->GetAppcastUrl();
    // An empty address leaves transfer null, so the constructor throws.
    if (!url.empty())
        transfer = NetFile::Open(url, this, false);
    if (!transfer)
        throw std::runtime_error("Version check failed: invalid server address.");
}

void VersionQuery::DataReceived(const unsigned char* chunk, int length)
{
    // An unreadable feed stops the parser; what was read before decides.
    parser.Parse(reinterpret_cast<const char*>(chunk), length, false);
}

void VersionQuery::DownloadComplete(const unsigned char*, int)
{
    transfer = nullptr;
    // The final call ends the parse, so the feed reflects everything received.
    parser.Parse(nullptr, 0, true);
    listener->VersionQueryCompleted(this);
    // Nothing may touch members after this line.
    delete this;
}

void VersionQuery::DownloadFailed(const std::string& message)
{
    transfer = nullptr;
    parser.Parse(nullptr, 0, true);
    listener->VersionQueryFailed(this, message);
    delete this;
}

void VersionQuery::Cancel()
{
    if (transfer)
        transfer->Cancel();
    delete this;
}
