/*
 * Exercises GeneFetcher against the NetworkTest local server. Handlers serve a fixed 30000-byte
 * body with a length, the same body in chunks without one, a 404, and a request the server holds
 * until released. RecordingFetchListener stores every progress fraction, the body or failure text,
 * how the download ended and whether the fetcher still reported fetching at that moment. It can
 * also own the fetcher and delete it inside the end callback. Settle releases held requests and
 * pumps a while longer, so a test can show that a cancelled, replaced or destroyed fetch never
 * reaches its listener.
 */
#include "core/NetworkTestFixture.h"

#include "data/GeneFetchCompletionListener.h"
#include "data/GeneFetcher.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

namespace {

// Builds a body where no byte depends on the position alone modulo 256: byte i is i*7 plus i/251
// truncated to a char, so byte 1 is 7 and byte 251 is 1758 truncated. A chunk placed at the wrong
// offset then compares unequal.
std::string Body(std::size_t size)
{
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        body[i] = static_cast<char>(i * 7 + i / 251);
    return body;
}

// Everything a fetcher told its listener; may delete the fetcher when the
// download ends, as the document does.
class RecordingFetchListener : public GeneFetchCompletionListener
{
public:
    void OnFetchComplete(GeneFetcher* fetcher, const unsigned char* data, int size) override
    {
        // Records whether the fetcher still reports fetching at this moment; the tests require
        // false.
        fetchingAtEnd = fetcher->IsFetching();
        body.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
        End(fetcher, "complete");
    }
    void OnFetchFailed(GeneFetcher* fetcher, const std::string& text) override
    {
        fetchingAtEnd = fetcher->IsFetching();
        message = text;
        End(fetcher, "failed");
    }
    void OnFetchProgress(GeneFetcher*, float fraction) override { progress.push_back(fraction); }

    bool Ended() const { return !ended.empty(); }

    std::unique_ptr<GeneFetcher> owned;
    std::vector<float> progress;
    std::string body;
    std::string message;
    std::vector<std::string> ended;
    std::optional<bool> fetchingAtEnd;

private:
    // Logs how the download ended, and deletes the fetcher if this listener owns it, which happens
    // inside the fetcher's own callback.
    void End(GeneFetcher* fetcher, const std::string& how)
    {
        ended.push_back(how);
        if (owned.get() == fetcher)
            owned.reset();
    }
};

class GeneFetcherTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        auto& handlers = server.Handlers();
        handlers.Get("/data-set", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(body, "application/zip");
        });
        handlers.Get("/unsized", [this](const httplib::Request&, httplib::Response& response) {
            // No content length is set, and the body goes out in 5000-byte pieces, so the
            // 30000-byte body arrives as six chunks.
            response.set_chunked_content_provider("application/zip", [this](std::size_t, httplib::DataSink& sink) {
                for (std::size_t offset = 0; offset < body.size(); offset += 5000)
                    sink.write(body.data() + offset, std::min<std::size_t>(5000, body.size() - offset));
                sink.done();
                return true;
            });
        });
        handlers.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("no such data set", "text/html");
        });
        handlers.Get("/held", [this](const httplib::Request&, httplib::Response& response) {
            // Holds the request under the tag held until Settle's ReleaseAll lets it go, so a
            // fetch to it stays in progress while the test acts.
            server.Hold("held");
            response.set_content("late", "text/plain");
        });
        server.Start();
    }

    // Lets every answer that might still come arrive.
    void Settle()
    {
        server.ReleaseAll();
        PumpUntilNoWorkers();
        // The predicate is always false, so this just pumps for 200 ms to let any late callback
        // arrive.
        PumpUntil([] { return false; }, 200ms);
    }

    // The 30000-byte body is more than a single 5000-byte chunk, so progress is reported more than
    // once.
    std::string body = Body(30000);
    RecordingFetchListener listener;
};

TEST_F(GeneFetcherTest, ReportsProgressThenTheWholeBodyAndHandsThroughTheCallersValues)
{
    const float colour[3] = {0.25f, 0.5f, 1.0f};
    GeneFetcher fetcher("Shh", server.Url("/data-set"), &listener, 42, colour);
    EXPECT_TRUE(fetcher.IsFetching());
    ASSERT_TRUE(PumpUntil([&] { return listener.Ended(); }));
    EXPECT_EQ(listener.ended, (std::vector<std::string>{"complete"}));
    EXPECT_EQ(listener.body, body);
    EXPECT_EQ(listener.fetchingAtEnd, false) << "the request is let go before the listener hears of the end";
    ASSERT_GE(listener.progress.size(), 2u);
    EXPECT_EQ(listener.progress.front(), 0.0f);
    // Progress starts at exactly 0, ends at 1 and never goes down.
    EXPECT_FLOAT_EQ(listener.progress.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(listener.progress.begin(), listener.progress.end()));
    EXPECT_FLOAT_EQ(fetcher.GetProgress(), 1.0f);
    EXPECT_STREQ(fetcher.GetName(), "Shh");
    EXPECT_EQ(fetcher.GetUserValue(), 42);
    ASSERT_NE(fetcher.GetPosition(), nullptr);
    EXPECT_EQ(std::vector<float>(fetcher.GetPosition(), fetcher.GetPosition() + 3),
              (std::vector<float>{0.25f, 0.5f, 1.0f}));
}

TEST_F(GeneFetcherTest, WithoutContentLengthEveryChunkReportsNoProgress)
{
    // Without a content length there is no total, so every progress report is 0, even though the
    // whole body still arrives.
    GeneFetcher fetcher("unsized", server.Url("/unsized"), &listener, 0, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return listener.Ended(); }));
    EXPECT_EQ(listener.body, body);
    EXPECT_GE(listener.progress.size(), 2u);
    for (float fraction : listener.progress)
        EXPECT_EQ(fraction, 0.0f);
}

TEST_F(GeneFetcherTest, AListenerMayDeleteTheFetcherWhenTheDownloadEnds)
{
    // Both the successful and the 404 paths must tolerate the listener deleting the fetcher from
    // its end callback.
    for (const char* target : {"/data-set", "/missing"}) {
        SCOPED_TRACE(target);
        RecordingFetchListener deleting;
        deleting.owned = std::make_unique<GeneFetcher>("", server.Url(target), &deleting, 0, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return deleting.Ended(); }));
        EXPECT_FALSE(deleting.owned);
        EXPECT_EQ(deleting.fetchingAtEnd, false);
    }
    RecordingFetchListener failing;
    GeneFetcher fetcher("", server.Url("/missing"), &failing, 0, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return failing.Ended(); }));
    EXPECT_EQ(failing.ended, (std::vector<std::string>{"failed"}));
    EXPECT_FALSE(failing.message.empty());
}

TEST_F(GeneFetcherTest, CancelSilencesTheDownloadAndForgetsWhatTheCallerGave)
{
    const float colour[3] = {0, 0, 0};
    GeneFetcher fetcher("held", server.Url("/held"), &listener, 7, colour);
    ASSERT_TRUE(server.WaitForHeldArrivals(1, 5s));
    // Cancel comes while the server holds the request, so a late answer must be dropped. The name,
    // user value and progress reset; the position is kept.
    fetcher.Cancel();
    EXPECT_FALSE(fetcher.IsFetching());
    EXPECT_STREQ(fetcher.GetName(), "");
    EXPECT_EQ(fetcher.GetUserValue(), 0);
    EXPECT_EQ(fetcher.GetProgress(), 0.0f);
    EXPECT_NE(fetcher.GetPosition(), nullptr) << "the position stays";
    Settle();
    EXPECT_FALSE(listener.Ended());
}

TEST_F(GeneFetcherTest, ASecondFetchReplacesTheFirstAndDestroyingAFetcherSilencesIt)
{
    GeneFetcher fetcher("first", server.Url("/held"), &listener, 1, nullptr);
    ASSERT_TRUE(server.WaitForHeldArrivals(1, 5s));
    // The second Fetch replaces the held first one; only one completion arrives, and the held
    // answer released by Settle adds nothing.
    fetcher.Fetch("second", server.Url("/data-set"), &listener, 2, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return listener.Ended(); }));
    Settle();
    EXPECT_EQ(listener.ended, (std::vector<std::string>{"complete"}));
    EXPECT_EQ(listener.body, body);
    EXPECT_STREQ(fetcher.GetName(), "second");

    RecordingFetchListener silenced;
    auto doomed = std::make_unique<GeneFetcher>("doomed", server.Url("/held"), &silenced, 0, nullptr);
    ASSERT_TRUE(server.WaitForHeldArrivals(2, 5s));
    // Destroying a fetcher while its request is held must keep the listener from hearing anything.
    doomed.reset();
    Settle();
    EXPECT_FALSE(silenced.Ended());
}

TEST_F(GeneFetcherTest, APositionWhoseFirstValueIsNegativeCountsAsNone)
{
    struct Case
    {
        std::optional<std::array<float, 3>> given;
        bool kept;
    };
    const Case cases[] = {
        {std::nullopt, false},
        {std::array<float, 3>{-0.5f, 1, 1}, false},
        {std::array<float, 3>{0, 0, 0}, true},
    };
    // A default-built fetcher has no position.
    GeneFetcher fetcher;
    EXPECT_EQ(fetcher.GetPosition(), nullptr);
    for (const Case& c : cases) {
        // The listener is null, which these cases allow because each fetch is cancelled at once;
        // only the first value decides, so -0.5 drops the position while all zeros keep it.
        fetcher.Fetch("", server.Url("/held"), nullptr, 0, c.given ? c.given->data() : nullptr);
        fetcher.Cancel();
        EXPECT_EQ(fetcher.GetPosition() != nullptr, c.kept);
        if (c.kept) {
            EXPECT_EQ(std::vector<float>(fetcher.GetPosition(), fetcher.GetPosition() + 3),
                      (std::vector<float>{0, 0, 0}));
        }
    }
    Settle();
}

}
