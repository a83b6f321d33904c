/*
 * Chains the start-up version check and the server's atlas list through their listener callbacks:
 * Start begins the check when it is due, and each end of the check, completed or failed, starts
 * the list. List callbacks count only when they come from the query held now, so one that was
 * replaced or cancelled reports nothing.
 */
#include "app/application/StartupQueries.h"

#include "atlas/AtlasesAvailableQuery.h"
#include "core/UserPreferences.h"
#include "core/VersionQuery.h"

#include <exception>
#include <utility>

void StartupQueries::Start()
{
    UserPreferences* preferences = UserPreferences::Instance();
    bool versionCheckStarted = preferences->IsVersionCheckDue() && StartVersionQuery();
    if (preferences->GetLastVersionRun() < preferences->GetBuildNumber()) {
        preferences->SaveLastVersionRun();
        // A check that could not start has already begun the list through VersionQueryFailed, so a
        // new build's first run starts the list here only when no check started and no list is
        // held.
        if (!versionCheckStarted && !atlasListQuery)
            StartAtlasListQuery();
    }
}

void StartupQueries::Cancel()
{
    // The member is cleared before Cancel runs, so a later list callback for the old query finds
    // nothing held and is ignored.
    if (versionQuery)
        std::exchange(versionQuery, nullptr)->Cancel();
    if (atlasListQuery)
        std::exchange(atlasListQuery, nullptr)->Cancel();
}

bool StartupQueries::StartVersionQuery()
{
    try {
        versionQuery = services.StartVersionQuery(this);
        return true;
    } catch (const std::exception& error) {
        VersionQueryFailed(nullptr, error.what());
    } catch (...) {
        VersionQueryFailed(nullptr, "Unable to connect to server for version check.");
    }
    return false;
}

void StartupQueries::StartAtlasListQuery()
{
    // The replaced query stops and reports nothing.
    atlasListQuery.reset();
    try {
        atlasListQuery = services.StartAtlasListQuery(this);
    } catch (...) {
        AtlasListFailed(nullptr, "");
    }
}

void StartupQueries::VersionQueryCompleted(VersionQuery* query)
{
    versionQuery = nullptr;
    services.OfferUpdate(query);
    StartAtlasListQuery();
}

void StartupQueries::VersionQueryFailed(VersionQuery*, const std::string&)
{
    versionQuery = nullptr;
    StartAtlasListQuery();
}

void StartupQueries::AtlasListReceived(AtlasesAvailableQuery* query)
{
    if (query != atlasListQuery.get())
        return;
    UserPreferences::Instance()->SaveLastVersionCheck();
    services.OfferAtlases(std::exchange(atlasListQuery, nullptr));
}

void StartupQueries::AtlasListFailed(AtlasesAvailableQuery* query, const std::string&)
{
    if (query == atlasListQuery.get())
        atlasListQuery.reset();
}
