#pragma once

#include "core/NetEventListener.h"
#include "core/UpdateFeed.h"
#include "core/XMLParser.h"

#include <string>

class NetFile;
class VersionQueryListener;

// Fetches the update feed and reads it as it arrives. Made with new; it
// deletes itself right after it has told its listener, or when cancelled.
class VersionQuery : public NetEventListener
{
public:
    // Starts the transfer of the feed at once; throws "Version check failed:
    // invalid server address." when there is no feed address. The build and
    // system compared with the feed's are this program's and the running
    // kernel's.
    explicit VersionQuery(VersionQueryListener* listener);
    VersionQuery(VersionQueryListener* listener, int ownBuild, SystemVersion runningSystem);
    VersionQuery(const VersionQuery&) = delete;
    VersionQuery& operator=(const VersionQuery&) = delete;

    void DownloadComplete(const unsigned char* data, int length) override;
    void DownloadFailed(const std::string& message) override;
    void HeadersReceived(const std::string&, int) override {}
    void DataReceived(const unsigned char* chunk, int length) override;

    // Stops the transfer and deletes the query; the listener hears nothing.
    virtual void Cancel();
    virtual bool IsUpdateAvailable() { return feed.IsUpdateAvailable(); }
    virtual const char* GetDownloadUrl() { return feed.GetDownloadUrl().c_str(); }
    virtual const char* GetVersionString() { return feed.GetVersionString().c_str(); }
    virtual const char* GetReleaseNotes() { return feed.GetReleaseNotes().c_str(); }
    virtual int GetDownloadLength() { return feed.GetDownloadLength(); }

protected:
    ~VersionQuery() override = default;

private:
    NetFile* transfer = nullptr;
    VersionQueryListener* listener;
    UpdateFeed feed;
    XMLParser parser;
};
