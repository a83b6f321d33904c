/*
 * Checks the Zoomify tile naming, the ImageProperties.xml parser and the asynchronous info and
 * tile fetchers, the last against a loopback HTTP server. Fetcher callbacks are posted to a pumped
 * GUI dispatcher, so a test only sees them while it pumps that loop on its own thread. SetUp
 * resets process state and installs the dispatcher before the server starts; TearDown releases any
 * held response before shutting the network queue, so its workers can end within the timeout. One
 * JPEG, made once per suite by a fixture script, is shared by every test, while the cache,
 * listener and request counters are fresh for each.
 */
#include "core/CurlTransfer.h"
#include "core/NetworkQueue.h"
#include "core/ThreadCall.h"
#include "platform/PumpedGuiDispatcher.h"
#include "scene/tiles/MemoryTileCache.h"
#include "scene/tiles/ZoomifyImageProperties.h"
#include "scene/tiles/ZoomifyInfoFetcher.h"
#include "scene/tiles/ZoomifyTileFetcher.h"
#include "support/Fixtures.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProcessState.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

TEST(ZoomifyTileUrl, NamesTheTileInTheSingleTileGroupThenTheQuery)
{
    struct Case { int zoom, column, row; const char* query; const char* url; };
    // The group is always the bare TileGroup folder whatever the tile, and a null or empty query
    // adds nothing after the extension.
    for (Case c : {Case{3, 4, 5, "?session=7", "http://h/img/TileGroup/3-4-5.jpg?session=7"},
                   Case{0, 0, 0, nullptr, "http://h/img/TileGroup/0-0-0.jpg"},
                   Case{12, 103, 88, "", "http://h/img/TileGroup/12-103-88.jpg"}})
        EXPECT_EQ(ZoomifyTileUrl("http://h/img", c.zoom, c.column, c.row, c.query), c.url);
}

struct Properties
{
    int width, height, tileCount, tileSize;
    // Defaulted equality lets a whole parse result be checked in one expectation.
    bool operator==(const Properties&) const = default;
};

Properties Read(const std::string& document)
{
    ZoomifyImageProperties properties;
    // Exceptions from Parse pass straight through to the caller, which the refusal test relies on.
    properties.Parse(reinterpret_cast<const unsigned char*>(document.data()), static_cast<int>(document.size()));
    return {properties.GetWidth(), properties.GetHeight(), properties.GetTileCount(), properties.GetTileSize()};
}

TEST(ZoomifyImageProperties, ReadsTheFourValuesWhateverTheirCase)
{
    struct Case { const char* document; Properties expected; };
    const Case cases[] = {
        {R"(<IMAGE_PROPERTIES WIDTH="1000" HEIGHT="800" NUMTILES="25" NUMIMAGES="1" VERSION="1.8" TILESIZE="256" />)",
         {1000, 800, 25, 256}},
        {R"(<?xml version="1.0"?><image_properties width="512" Height="512" numTiles="5" tilesize="256"/>)",
         {512, 512, 5, 256}},
        // Missing, empty and non-numeric values read as 0; atoi keeps leading digits.
        {R"(<IMAGE_PROPERTIES WIDTH="" HEIGHT="12px" TILESIZE="abc"/>)", {0, 12, 0, 0}},
        // The last of repeated names counts (expat refuses exact repeats).
        {R"(<IMAGE_PROPERTIES WIDTH="1" width="2" HEIGHT="3"/>)", {2, 3, 0, 0}},
        // Not well-formed: what came before the fault stays.
        {R"(<IMAGE_PROPERTIES WIDTH="64" HEIGHT="32" TILESIZE="16"><unclosed)", {64, 32, 0, 16}},
        {"", {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.document), c.expected) << c.document;
}

TEST(ZoomifyImageProperties, RefusesAnyOtherElement)
{
    // An unknown root and a child under the right root both throw the same message.
    for (const char* document : {R"(<IMAGE WIDTH="1"/>)", R"(<IMAGE_PROPERTIES WIDTH="1"><TILE/></IMAGE_PROPERTIES>)"}) {
        try {
            Read(document);
            ADD_FAILURE() << document;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Unexpected data in image properties.");
        }
    }
}

// What the fetchers told their listener, in order.
class RecordingListener : public ZoomifyInfoCompletionListener, public ZoomifyTileCompletionListener
{
public:
    void InfoReceived(ZoomifyInfoFetcher*) override { events.push_back("info"); }
    void InfoFailed(ZoomifyInfoFetcher*, const std::string& message) override
    {
        events.push_back("info failed: " + message);
    }
    void TileReceived(ZoomifyTileFetcher* fetcher) override
    {
        // The bytes, client data and tag are copied before any throw, so they are recorded even
        // when the listener then fails the tile.
        received.assign(fetcher->GetData(), fetcher->GetData() + fetcher->GetDataSize());
        clientData = fetcher->GetClientData();
        clientTag = fetcher->GetClientTag();
        events.push_back("tile");
        if (throwOnTile)
            throw std::runtime_error("could not use the tile");
    }
    void TileFailed(ZoomifyTileFetcher*, const std::string& message) override
    {
        events.push_back("tile failed: " + message);
    }
    void TileProgress(ZoomifyTileFetcher*, int bytes) override
    {
        progress.push_back(bytes);
        events.push_back("progress");
    }

    // Progress reports come before the final answer, so the wait ends on the first info, tile or
    // failure event and never on an empty list.
    bool Finished() const
    {
        return !events.empty() && events.back() != "progress";
    }

    std::vector<std::string> events;
    std::vector<int> progress;
    std::vector<unsigned char> received;
    void* clientData = nullptr;
    int clientTag = 0;
    bool throwOnTile = false;
};

// An image server on the loopback: an image's properties in several forms
// and one JPEG tile made by PIL, answered for every tile name.
class ZoomifyFetcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // State left by an earlier test is cleared before this test's dispatcher becomes the main
        // one that fetchers post to.
        ResetProcessState();
        ThreadCall::SetMainDispatcher(guiLoop);
        // The suite setup must already have filled the shared JPEG; a tiny file means the fixture
        // script produced nothing usable.
        ASSERT_GT(jpeg.size(), 100u);

        auto& handlers = server.Handlers();
        handlers.Get("/upper/ImageProperties.xml", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"(<IMAGE_PROPERTIES WIDTH="1000" HEIGHT="800" NUMTILES="25" TILESIZE="256"/>)",
                                 "text/xml");
        });
        handlers.Get("/wrong-root/ImageProperties.xml", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"(<IMAGE WIDTH="1000"/>)", "text/xml");
        });
        handlers.Get("/missing/ImageProperties.xml", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"(<IMAGE_PROPERTIES HEIGHT="800"/>)", "text/xml");
        });
        // Any tile name under /img is answered with the JPEG; the request count and target, path
        // plus query, let tests check what was asked for and how often.
        handlers.Get(R"(/img/TileGroup/.*\.jpg)", [this](const httplib::Request& request, httplib::Response& response) {
            ++tileRequests;
            lastTarget = request.target;
            response.set_content(jpeg, "image/jpeg");
        });
        handlers.Get("/held/TileGroup/0-0-0.jpg", [this](const httplib::Request&, httplib::Response& response) {
            // Hold keeps this response back until ReleaseAll, so tests can act while a fetch is
            // surely in flight.
            server.Hold("tile");
            response.set_content(jpeg, "image/jpeg");
        });
        handlers.Get("/region", [this](const httplib::Request& request, httplib::Response& response) {
            ++tileRequests;
            lastTarget = request.target;
            response.set_content("region bytes", "image/jpeg");
        });
        server.Start();
    }

    static void SetUpTestSuite()
    {
        // Runs once for the suite: the script writes rgb.jpg into a temporary folder and its bytes
        // are read in binary into the shared string.
        TemporaryFolder folder;
        ASSERT_EQ(RunFixtureScript("jpeg_images.py", {folder.Path().string()}), 0);
        std::ifstream file(folder.Path() / "rgb.jpg", std::ios::binary);
        jpeg.assign(std::istreambuf_iterator<char>(file), {});
    }

    void TearDown() override
    {
        // Held responses are released first; otherwise a worker still waiting on one would keep
        // ShutDown from finishing within five seconds.
        server.ReleaseAll();
        EXPECT_TRUE(NetworkQueue::Instance()->ShutDown(5s));
        ResetProcessState();
    }

    bool PumpUntilFinished(const RecordingListener& listener)
    {
        // Returns false if nothing final arrives within 60 seconds, so callers assert on it rather
        // than hang.
        return guiLoop->PumpUntil([&] { return listener.Finished(); }, 60s);
    }

    // Lets every transfer end and delivers whatever it still reports.
    void DrainTransfers()
    {
        // Waiting for zero workers is not enough by itself: the last worker may have posted a
        // call, which the extra Pump delivers.
        ASSERT_TRUE(guiLoop->PumpUntil([] { return NetworkQueue::Instance()->GetWorkerCount() == 0; }, 60s));
        guiLoop->Pump();
    }

    std::vector<unsigned char> Jpeg() const { return {jpeg.begin(), jpeg.end()}; }

    std::shared_ptr<PumpedGuiDispatcher> guiLoop = std::make_shared<PumpedGuiDispatcher>();
    LoopbackHttpServer server;
    static inline std::string jpeg;
    // Atomic because the handlers run on the server's threads.
    std::atomic<int> tileRequests{0};
    std::string lastTarget;
    MemoryTileCache cache;
    RecordingListener listener;
};

TEST_F(ZoomifyFetcherTest, InfoFetcherReportsTheValuesOrTheFault)
{
    struct Case { const char* path; std::string event; Properties expected; };
    const Case cases[] = {
        {"/upper/ImageProperties.xml", "info", {1000, 800, 25, 256}},
        {"/missing/ImageProperties.xml", "info", {0, 800, 0, 0}},
        {"/wrong-root/ImageProperties.xml", "info failed: Unexpected data in image properties.", {0, 0, 0, 0}},
        {"/absent/ImageProperties.xml", "info failed: Could not complete request. Server returned error 404",
         {0, 0, 0, 0}},
    };
    // Each case uses its own listener so exactly one event is expected; a path with no handler
    // gets a 404, and a missing WIDTH reads as 0 while HEIGHT is still reported.
    for (const Case& c : cases) {
        RecordingListener heard;
        ZoomifyInfoFetcher fetcher(server.Url(c.path), &heard);
        ASSERT_TRUE(PumpUntilFinished(heard)) << c.path;
        EXPECT_EQ(heard.events, std::vector<std::string>{c.event}) << c.path;
        Properties read{fetcher.GetWidth(), fetcher.GetHeight(), fetcher.GetTileCount(), fetcher.GetTileSize()};
        EXPECT_EQ(read, c.expected) << c.path;
    }
}

TEST_F(ZoomifyFetcherTest, DeletingAnInfoFetcherSilencesItsAnswer)
{
    // The fetcher starts its request on construction; destroying it at once must keep the answer
    // from reaching the listener even after all transfers end.
    auto fetcher = std::make_unique<ZoomifyInfoFetcher>(server.Url("/upper/ImageProperties.xml"), &listener);
    fetcher.reset();
    DrainTransfers();
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(ZoomifyFetcherTest, DownloadsATileIntoTheCacheThenServesItFromThere)
{
    int client = 0;
    ZoomifyTileFetcher fetcher(&cache);
    // 42 with zoom 3, column 4 and row 5 is the cache key checked below; &client and 9 must come
    // back unchanged in the callback.
    fetcher.FetchTile(server.Url("/img"), "?session=7", &listener, 42, 3, 4, 5, &client, 9);
    EXPECT_TRUE(fetcher.IsActive());
    ASSERT_TRUE(PumpUntilFinished(listener));
    EXPECT_EQ(lastTarget, "/img/TileGroup/3-4-5.jpg?session=7");
    EXPECT_EQ(listener.events.back(), "tile");
    EXPECT_EQ(listener.received, Jpeg());
    ASSERT_FALSE(listener.progress.empty());
    // The first progress report is 0 bytes and the reports add up to the file size, so they carry
    // increments, not running totals.
    EXPECT_EQ(listener.progress.front(), 0);
    int total = 0;
    for (int bytes : listener.progress)
        total += bytes;
    EXPECT_EQ(total, static_cast<int>(jpeg.size()));
    EXPECT_EQ(listener.clientData, &client);
    EXPECT_EQ(listener.clientTag, 9);
    EXPECT_TRUE(fetcher.IsActive()) << "stays active until the requester is done with the bytes";
    std::vector<unsigned char> cached;
    ASSERT_TRUE(cache.Get(42, 3, 4, 5, &cached));
    EXPECT_EQ(cached, Jpeg());

    // A second fetcher gets the same tile before FetchTile returns, without
    // progress or a request.
    fetcher.Cancel();
    RecordingListener second;
    ZoomifyTileFetcher again(&cache);
    again.FetchTile(server.Url("/img"), "?session=7", &second, 42, 3, 4, 5, nullptr, 1);
    EXPECT_EQ(second.events, std::vector<std::string>{"tile"});
    EXPECT_EQ(second.received, Jpeg());
    DrainTransfers();
    EXPECT_EQ(tileRequests, 1);
}

TEST_F(ZoomifyFetcherTest, NothingArrivesAfterCancel)
{
    ZoomifyTileFetcher fetcher(&cache);
    fetcher.FetchTile(server.Url("/held"), nullptr, &listener, 1, 0, 0, 0, &listener, 3);
    // Waiting until the held request has reached the server makes sure Cancel acts on a transfer
    // in flight, not one not yet sent.
    ASSERT_TRUE(server.WaitForHeldArrivals(1, 5s));
    fetcher.Cancel();
    EXPECT_FALSE(fetcher.IsActive());
    // Cancel also clears the client data and tag and keeps the late answer out of both the
    // listener and the cache.
    EXPECT_EQ(fetcher.GetClientData(), nullptr);
    EXPECT_EQ(fetcher.GetClientTag(), 0);
    server.ReleaseAll();
    DrainTransfers();
    EXPECT_TRUE(listener.events.empty());
    EXPECT_EQ(fetcher.GetDataSize(), 0);
    std::vector<unsigned char> cached;
    EXPECT_FALSE(cache.Get(1, 0, 0, 0, &cached));
}

TEST_F(ZoomifyFetcherTest, ANewFetchReplacesThePendingOne)
{
    // No cache here, so each fetch must go to the server; the first stays held while the second
    // replaces it.
    ZoomifyTileFetcher fetcher(nullptr);
    fetcher.FetchTile(server.Url("/held"), nullptr, &listener, 1, 0, 0, 0, nullptr, 1);
    ASSERT_TRUE(server.WaitForHeldArrivals(1, 5s));
    fetcher.FetchTile(server.Url("/img"), nullptr, &listener, 1, 2, 1, 0, nullptr, 2);
    ASSERT_TRUE(PumpUntilFinished(listener));
    // The held answer is released only after the second tile arrived; still exactly one "tile"
    // event with tag 2 shows the replaced fetch never reports.
    server.ReleaseAll();
    DrainTransfers();
    EXPECT_EQ(lastTarget, "/img/TileGroup/2-1-0.jpg");
    EXPECT_EQ(listener.events.back(), "tile");
    EXPECT_EQ(std::count(listener.events.begin(), listener.events.end(), "tile"), 1);
    EXPECT_EQ(listener.clientTag, 2);
}

TEST_F(ZoomifyFetcherTest, RegionsAreCachedAsOverviewsAndCanBeForgotten)
{
    ZoomifyTileFetcher fetcher(&cache);
    // A region is requested as URL plus query and cached under 8 and 2 with -1 for column and row,
    // which RemoveFromCache then drops.
    fetcher.FetchRegion(server.Url("/region"), "?w=64", &listener, 8, 2, nullptr, 0);
    ASSERT_TRUE(PumpUntilFinished(listener));
    EXPECT_EQ(lastTarget, "/region?w=64");
    std::vector<unsigned char> cached;
    ASSERT_TRUE(cache.Get(8, 2, -1, -1, &cached));
    EXPECT_EQ(std::string(cached.begin(), cached.end()), "region bytes");
    fetcher.RemoveFromCache();
    EXPECT_FALSE(cache.Get(8, 2, -1, -1, &cached));
}

TEST_F(ZoomifyFetcherTest, FailuresReachTheListenerWithTheirText)
{
    ZoomifyTileFetcher fetcher(&cache);
    fetcher.FetchRegion(server.Url("/nothing-here"), nullptr, &listener, 1, 0, nullptr, 0);
    ASSERT_TRUE(PumpUntilFinished(listener));
    // A 404 reaches the listener as a failure with the server's status text, and no data is kept.
    EXPECT_EQ(listener.events.back(), "tile failed: Could not complete request. Server returned error 404");
    EXPECT_EQ(fetcher.GetDataSize(), 0);

    RecordingListener throwing;
    throwing.throwOnTile = true;
    // The same fetcher is reused; when the listener throws from TileReceived, the exception's text
    // comes back to it as a tile failure after the "tile" event.
    fetcher.FetchTile(server.Url("/img"), nullptr, &throwing, 1, 0, 0, 0, nullptr, 0);
    ASSERT_TRUE(PumpUntilFinished(throwing));
    EXPECT_EQ(throwing.events.back(), "tile failed: could not use the tile");
}

}
