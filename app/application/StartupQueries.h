#pragma once

#include "atlas/AtlasesAvailableQueryListener.h"
#include "core/VersionQueryListener.h"

#include <memory>
#include <string>

class AtlasesAvailableQuery;
class VersionQuery;

// How the start-up queries reach the network and the user; tests replace
// it. The queries themselves pass through untouched.
class StartupQueryServices
{
public:
    virtual ~StartupQueryServices() = default;
    // Each starts its query with the listener given; throws when it cannot.
    virtual VersionQuery* StartVersionQuery(VersionQueryListener* listener) = 0;
    virtual std::shared_ptr<AtlasesAvailableQuery> StartAtlasListQuery(AtlasesAvailableQueryListener* listener) = 0;
    // The update dialog, when the finished check found a newer build.
    virtual void OfferUpdate(VersionQuery* query) = 0;
    // The Download Atlases dialog, when the list has atlases to install.
    virtual void OfferAtlases(std::shared_ptr<AtlasesAvailableQuery> list) = 0;
};

// The weekly version check and the server's atlas list that start-up runs:
// the list follows every version check, succeeded or failed, and the first
// run of a new build when no check started. The time of the check is stored
// only when the list arrives, so a failed list leaves the check due.
class StartupQueries : public VersionQueryListener, public AtlasesAvailableQueryListener
{
public:
    explicit StartupQueries(StartupQueryServices& services) : services(services) {}
    StartupQueries(const StartupQueries&) = delete;
    StartupQueries& operator=(const StartupQueries&) = delete;

    // Starts what the user's preferences make due.
    void Start();
    // Shut-down: the running queries stop and report nothing.
    void Cancel();

    void VersionQueryCompleted(VersionQuery* query) override;
    void VersionQueryFailed(VersionQuery* query, const std::string& message) override;
    void AtlasListReceived(AtlasesAvailableQuery* query) override;
    void AtlasListFailed(AtlasesAvailableQuery* query, const std::string& message) override;

private:
    // Whether the check started; one that cannot start counts as failed.
    bool StartVersionQuery();
    // Replaces the held list query; one that cannot start counts as failed.
    void StartAtlasListQuery();

    StartupQueryServices& services;
    // Deletes itself once it has reported or been cancelled.
    VersionQuery* versionQuery = nullptr;
    std::shared_ptr<AtlasesAvailableQuery> atlasListQuery;
};
