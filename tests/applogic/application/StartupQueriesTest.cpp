/*
 * Checks StartupQueries, which decides at start whether to run the version check, fetch the atlas
 * list, or neither, and then reacts to those queries' outcomes. RecordingQueryServices implements
 * the services by logging each start and offer into events, and can be told to throw on start.
 * Each test writes the deciding settings with Arrange, constructs StartupQueries on a recorder,
 * calls Start, and then feeds the result callbacks by hand. The stored last-check time and
 * last-run build are read back afterwards.
 */
#include "app/application/StartupQueries.h"

#include "core/UserPreferences.h"
#include "core/VersionCheckTime.h"
#include "platform/SettingsStore.h"
#include "support/ProcessState.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// Queries that are only names: the logic under test passes them through and
// never looks inside.
template <typename Query> Query* Token(int number)
{
    // One static buffer gives stable, distinct addresses for small numbers, so number must stay
    // below 8. The pointers are only compared and subtracted, never read through.
    static unsigned char tokens[8];
    return reinterpret_cast<Query*>(&tokens[number]);
}

class RecordingQueryServices : public StartupQueryServices
{
public:
    VersionQuery* StartVersionQuery(VersionQueryListener*) override
    {
        events.push_back("version");
        if (versionStartFails)
            throw std::runtime_error("Version check failed: invalid server address.");
        // Every version query is token 0, so OfferUpdate can tell the one it started from any
        // other pointer.
        return Token<VersionQuery>(0);
    }

    std::shared_ptr<AtlasesAvailableQuery> StartAtlasListQuery(AtlasesAvailableQueryListener*) override
    {
        events.push_back("list");
        if (listStartFails)
            throw std::runtime_error("Atlas check failed: invalid server address.");
        // Each list takes the next token counting from 1, so a list's token is its start number.
        // The no-op deleter keeps the shared_ptr from freeing static storage.
        return std::shared_ptr<AtlasesAvailableQuery>(Token<AtlasesAvailableQuery>(++lists),
                                                      [](AtlasesAvailableQuery*) {});
    }

    void OfferUpdate(VersionQuery* query) override
    {
        events.push_back(query == Token<VersionQuery>(0) ? "offer update" : "offer update of another query");
    }

    void OfferAtlases(std::shared_ptr<AtlasesAvailableQuery> list) override
    {
        auto* first = reinterpret_cast<unsigned char*>(Token<AtlasesAvailableQuery>(0));
        // Reports which list was offered by its distance from token 0, which equals its start
        // number.
        events.push_back("offer atlases " + std::to_string(reinterpret_cast<unsigned char*>(list.get()) - first));
    }

    bool versionStartFails = false;
    bool listStartFails = false;
    int lists = 0;
    std::vector<std::string> events;
};

class StartupQueriesTest : public testing::Test
{
protected:
    StartupQueriesTest()
    {
        // XDG_CONFIG_HOME is set before process state is reset.
        environment.Set("XDG_CONFIG_HOME", folder.Path().string());
        ResetProcessState();
    }
    ~StartupQueriesTest() override { ResetProcessState(); }

    // The stored settings that the queries decide by; read afresh.
    void Arrange(bool automaticCheck, bool checkDue, bool newBuild)
    {
        // Read before the instance is destroyed, so newBuild stores one less than the current
        // build.
        int build = UserPreferences::Instance()->GetBuildNumber();
        SettingsStore& settings = SettingsStore::Instance();
        settings.WriteProfileInt("Settings", "AutomaticVersionCheck", automaticCheck ? 1 : 0);
        // An empty time makes the check due; one hour ago is treated as not due by the cases
        // below.
        settings.WriteProfileString("Settings", "LastVersionCheck",
                                    checkDue ? "" : FormatVersionCheckTime(std::time(nullptr) - 3600));
        settings.WriteProfileInt("Settings", "LastVersionRun", newBuild ? build - 1 : build);
        // Dropping the cached preferences makes the next Instance() read the values just written.
        UserPreferences::DestroyInstance();
    }

    std::optional<std::string> StoredCheckTime()
    {
        return SettingsStore::Instance().FindProfileString("Settings", "LastVersionCheck");
    }

    TemporaryFolder folder;
    ScopedEnvironment environment;
    RecordingQueryServices services;
};

TEST_F(StartupQueriesTest, TheListFollowsTheVersionCheckOrANewBuild)
{
    struct Case
    {
        bool automaticCheck;
        bool checkDue;
        bool newBuild;
        std::vector<std::string> atOnce;
    };
    // A due automatic check starts only the version query, new build or not, leaving the list for
    // its end. Without a due automatic check, a new build alone starts the list; otherwise nothing
    // starts.
    const Case cases[] = {
        {true, true, false, {"version"}},
        {true, true, true, {"version"}},
        {false, true, true, {"list"}},
        {false, true, false, {}},
        {true, false, true, {"list"}},
        {true, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.automaticCheck << c.checkDue << c.newBuild);
        Arrange(c.automaticCheck, c.checkDue, c.newBuild);
        RecordingQueryServices recorder;
        StartupQueries queries(recorder);
        queries.Start();
        EXPECT_THAT(recorder.events, ElementsAreArray(c.atOnce));
        // As the next start reads it.
        UserPreferences::DestroyInstance();
        // Whatever started, the current build is stored as the last run, so the next start is not
        // counted as a new build.
        EXPECT_EQ(UserPreferences::Instance()->GetLastVersionRun(), UserPreferences::Instance()->GetBuildNumber());
    }
}

TEST_F(StartupQueriesTest, EveryEndOfTheVersionCheckFetchesTheList)
{
    for (bool completed : {true, false}) {
        Arrange(true, true, false);
        RecordingQueryServices recorder;
        StartupQueries queries(recorder);
        queries.Start();
        // Both outcomes end in a list fetch; only completion offers the update first.
        if (completed)
            queries.VersionQueryCompleted(Token<VersionQuery>(0));
        else
            queries.VersionQueryFailed(Token<VersionQuery>(0), "Could not connect to http://host/feed");
        if (completed)
            EXPECT_THAT(recorder.events, ElementsAre("version", "offer update", "list"));
        else
            EXPECT_THAT(recorder.events, ElementsAre("version", "list"));
    }
}

TEST_F(StartupQueriesTest, AVersionCheckThatCannotStartFetchesTheListAtOnceAndOnlyOnce)
{
    Arrange(true, true, true);
    // The start throws, but the exception does not escape Start, and the list is fetched at once
    // in its place.
    services.versionStartFails = true;
    StartupQueries queries(services);
    queries.Start();
    EXPECT_THAT(services.events, ElementsAre("version", "list"));
}

TEST_F(StartupQueriesTest, TheCheckTimeIsStoredOnlyWhenTheListArrives)
{
    Arrange(false, true, true);
    StartupQueries queries(services);
    queries.Start();
    // Token 1 is the list this start produced; its failure stores no check time.
    queries.AtlasListFailed(Token<AtlasesAvailableQuery>(1), "Could not connect to http://host/atlases");
    EXPECT_EQ(StoredCheckTime().value_or(""), "");

    // A list that has been let go reports nothing that counts.
    queries.AtlasListReceived(Token<AtlasesAvailableQuery>(1));
    EXPECT_EQ(StoredCheckTime().value_or(""), "");

    // A failed version check, even with a null query, starts another list, which becomes token 2.
    queries.VersionQueryFailed(nullptr, "");
    // Only list 2, the one now held, is offered, and it stores a time that parses back.
    queries.AtlasListReceived(Token<AtlasesAvailableQuery>(2));
    EXPECT_THAT(services.events, ElementsAre("list", "list", "offer atlases 2"));
    EXPECT_TRUE(ParseVersionCheckTime(StoredCheckTime().value_or("")));
}

TEST_F(StartupQueriesTest, AListThatCannotStartIsAFailedList)
{
    Arrange(true, true, true);
    services.versionStartFails = true;
    services.listStartFails = true;
    StartupQueries queries(services);
    queries.Start();
    // No list was held, so the new build tries once more; neither escapes.
    EXPECT_THAT(services.events, ElementsAre("version", "list", "list"));
    // Neither start held a list, so a report naming token 1 is ignored and no time is stored.
    queries.AtlasListReceived(Token<AtlasesAvailableQuery>(1));
    EXPECT_EQ(StoredCheckTime().value_or(""), "");
    EXPECT_THAT(services.events, ElementsAre("version", "list", "list"));
}

}
