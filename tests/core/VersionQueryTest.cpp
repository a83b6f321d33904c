/*
 * Tests update-feed reading in two layers: UpdateFeed as the handler of an XMLParser fed an RSS
 * appcast, and VersionQuery fetching that feed from a local test server and reporting to a
 * listener. Feed builds a one-item feed whose enclosure carries a build number, so a test makes an
 * update available by using the running build plus one. MinimumSystem adds a system requirement
 * that is compared against a SystemVersion. Some feeds are parsed split at every byte to show that
 * the result does not depend on where a chunk ends. The network fixture points the stored Host at
 * the server, which can answer 404 or hold the request.
 */
#include "core/VersionQuery.h"

#include "core/NetworkTestFixture.h"
#include "core/UpdateFeed.h"
#include "core/UserPreferences.h"
#include "core/VersionQueryListener.h"
#include "core/XMLParser.h"
#include "platform/SettingsStore.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// extra goes inside the item, before the enclosure; MinimumSystem elements are inserted there.
std::string Feed(int build, const std::string& extra = "")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
           "<channel><title>Corvane</title><item><title>Corvane 3.1</title>"
           "<description>Faster &amp; smaller. \xC3\xA9t\xC3\xA9</description>" + extra +
           "<enclosure url=\"http://downloads.example/corvane/Corvane-3.1.exe\" sparkle:version=\"" +
           std::to_string(build) + "\" sparkle:shortVersionString=\"3.1\" length=\"1234567\" "
           "type=\"application/octet-stream\"/></item></channel></rss>\n";
}

std::string MinimumSystem(const std::string& version)
{
    return "<sparkle:minimumSystemVersion>" + version + "</sparkle:minimumSystemVersion>";
}

// Gathers everything a test compares, so a split reading can be checked against the unsplit one
// with a single ==.
struct Reading
{
    bool update;
    std::string url;
    std::string version;
    std::string notes;
    int length;

    bool operator==(const Reading&) const = default;
};

Reading Read(const UpdateFeed& feed)
{
    return {feed.IsUpdateAvailable(), feed.GetDownloadUrl(), feed.GetVersionString(), feed.GetReleaseNotes(),
            feed.GetDownloadLength()};
}

class UpdateFeedTest : public ::testing::Test
{
protected:
    UpdateFeedTest()
    {
        environment.Set("XDG_CONFIG_HOME", folder.Path().string());
        ResetProcessState();
    }
    ~UpdateFeedTest() override { ResetProcessState(); }

    TemporaryFolder folder;
    ScopedEnvironment environment;
};

TEST_F(UpdateFeedTest, ComparesBuildAndSystemAndReadsTheSameWhereverTheFeedIsSplit)
{
    int build = UserPreferences::Instance()->GetBuildNumber();
    const SystemVersion sixOne{6, 1};
    struct Case
    {
        std::string what;
        std::string feed;
        SystemVersion running;
        bool update;
        bool splitEverywhere = false;
    };
    const Case cases[] = {
        {"this very build", Feed(build), sixOne, false, true},
        {"one build more", Feed(build + 1), sixOne, true, true},
        {"a newer system needed", Feed(build + 1, MinimumSystem("10.0")), sixOne, false, true},
        {"this system needed", Feed(build + 1, MinimumSystem("6.1")), sixOne, true},
        {"an older system needed", Feed(build + 1, MinimumSystem("5")), sixOne, true},
        {"a blank requirement", Feed(build + 1, MinimumSystem("")), sixOne, true},
        // Minor numbers are compared as numbers: 6.12 is above 6.9.
        {"a two-digit minor number", Feed(build + 1, MinimumSystem("6.9")), SystemVersion{6, 12}, true},
        {"a two-digit minor requirement", Feed(build + 1, MinimumSystem("6.12")), SystemVersion{6, 9}, false},
    };
    for (const Case& item : cases) {
        std::optional<Reading> whole;
        // lastSplit 0 means one pass with an empty first chunk and the whole feed as the final
        // one; otherwise every split from 0 to the feed size is tried.
        std::size_t lastSplit = item.splitEverywhere ? item.feed.size() : 0;
        for (std::size_t split = 0; split <= lastSplit; ++split) {
            UpdateFeed feed(build, item.running);
            XMLParser parser(&feed);
            // The first chunk is not final and the rest is, so tokens, entities and multibyte
            // characters cut at the boundary must be carried across.
            parser.Parse(item.feed.data(), static_cast<int>(split), false);
            parser.Parse(item.feed.data() + split, static_cast<int>(item.feed.size() - split), true);
            if (!whole) {
                // The first pass sets the expected reading; the notes must arrive with the entity
                // decoded and the multibyte characters whole.
                whole = Read(feed);
                EXPECT_EQ(whole->update, item.update) << item.what;
                EXPECT_EQ(whole->url, "http://downloads.example/corvane/Corvane-3.1.exe") << item.what;
                EXPECT_EQ(whole->version, "3.1");
                EXPECT_EQ(whole->notes, "Faster & smaller. \xC3\xA9t\xC3\xA9");
                EXPECT_EQ(whole->length, 1234567);
            } else if (!(Read(feed) == *whole)) {
                ADD_FAILURE() << item.what << ": split at byte " << split;
                break;
            }
        }
    }
}

TEST_F(UpdateFeedTest, AnUnreadableFeedKeepsWhatCameBefore)
{
    int build = UserPreferences::Instance()->GetBuildNumber();
    std::string broken = Feed(build + 1);
    // Breaking the closing item tag makes the parse fail, yet the enclosure read before the error
    // still shows an update.
    broken.replace(broken.find("</item>"), 7, "</wrong>");
    UpdateFeed feed(build, SystemVersion{6, 1});
    XMLParser parser(&feed);
    EXPECT_FALSE(parser.Parse(broken.data(), static_cast<int>(broken.size()), true));
    EXPECT_TRUE(feed.IsUpdateAvailable());

    UpdateFeed nothing(build, SystemVersion{6, 1});
    XMLParser empty(&nothing);
    // A document cut off before any item leaves the feed empty: no update and an empty URL.
    empty.Parse("<rss><channel>", 14, true);
    EXPECT_FALSE(nothing.IsUpdateAvailable());
    EXPECT_EQ(nothing.GetDownloadUrl(), "");
}

// Counts every callback, so a test can see that exactly one arrived or none did; it also keeps the
// last result.
class RecordingVersionListener : public VersionQueryListener
{
public:
    void VersionQueryCompleted(VersionQuery* query) override
    {
        ++calls;
        update = query->IsUpdateAvailable();
        url = query->GetDownloadUrl();
    }
    void VersionQueryFailed(VersionQuery*, const std::string& message) override
    {
        ++calls;
        failure = message;
    }

    int calls = 0;
    bool update = false;
    std::string url;
    std::optional<std::string> failure;
};

class VersionQueryTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        environment.Set("XDG_CONFIG_HOME", folder.Path().string());
        NetworkTest::SetUp();
        // hold keeps the request at the server until it is released, missing answers 404, and
        // otherwise the server sends a feed one build ahead.
        server.Handlers().Get("/Corvane2/windows-appcast.xml", [this](const httplib::Request&, httplib::Response& response) {
            if (hold)
                server.Hold("feed");
            if (missing)
                response.status = 404;
            else
                response.set_content(Feed(UserPreferences::Instance()->GetBuildNumber() + 1), "application/rss+xml");
        });
        server.Start();
        // The appcast path is appended to Host, so the handler registered above is the one the
        // query reaches.
        SettingsStore::Instance().WriteProfileString("Settings", "Host", server.Url(""));
    }

    TemporaryFolder folder;
    ScopedEnvironment environment;
    RecordingVersionListener listener;
    bool hold = false;
    bool missing = false;
};

TEST_F(VersionQueryTest, ReportsTheFeedOnceAndGoesAway)
{
    // Created with new and not deleted by the test; PumpUntilNoWorkers then shows that no worker
    // remains after the single report.
    new VersionQuery(&listener, UserPreferences::Instance()->GetBuildNumber(), SystemVersion{6, 1});
    ASSERT_TRUE(PumpUntil([&] { return listener.calls > 0; }));
    EXPECT_TRUE(PumpUntilNoWorkers());
    EXPECT_EQ(listener.calls, 1);
    EXPECT_FALSE(listener.failure);
    EXPECT_TRUE(listener.update);
    EXPECT_EQ(listener.url, "http://downloads.example/corvane/Corvane-3.1.exe");
}

TEST_F(VersionQueryTest, AFailedFetchIsReportedAndACancelledOneIsNot)
{
    missing = true;
    new VersionQuery(&listener);
    // The 404 reaches the listener as a failure message, with no update.
    ASSERT_TRUE(PumpUntil([&] { return listener.calls > 0; }));
    EXPECT_TRUE(listener.failure);
    EXPECT_FALSE(listener.update);

    hold = true;
    RecordingVersionListener cancelled;
    VersionQuery* query = new VersionQuery(&cancelled);
    // Cancel is called while the request is held at the server, so the response arrives after
    // cancellation and must not reach the listener.
    ASSERT_TRUE(server.WaitForHeldArrivals(1, 5s));
    query->Cancel();
    server.ReleaseAll();
    EXPECT_TRUE(PumpUntilNoWorkers());
    EXPECT_EQ(cancelled.calls, 0);
}

}
