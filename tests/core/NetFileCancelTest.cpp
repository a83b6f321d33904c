/*
 * Tests that cancelling a NetFile, or deleting the listener that owns it, stops every later report
 * to that listener, including one the worker already queued for the GUI thread. The server offers
 * an answer it holds back, a 20000-byte body and a 404. Each test opens a transfer, cancels it at
 * a chosen point, and pumps the GUI loop until no network worker is left. It then checks which
 * listener calls arrived.
 */
#include "NetworkTestFixture.h"

namespace {

// A client that deletes itself at one chosen event without forgetting its
// transfer first, so its destructor cancels from inside the listener call.
class SelfDeletingClient : public NetEventListener
{
public:
    SelfDeletingClient(std::string lastEvent, std::vector<std::string>* heard)
        : lastEvent(std::move(lastEvent)), heard(heard)
    {
    }

    // This runs through delete this inside a listener callback, so NetFile must accept Cancel from
    // within its own report.
    ~SelfDeletingClient() override
    {
        if (request)
            request->Cancel();
    }

    void HeadersReceived(const std::string&, int) override { Hear("headers"); }
    void DataReceived(const unsigned char*, int) override { Hear("data"); }
    void DownloadComplete(const unsigned char*, int) override { Hear("complete"); }
    void DownloadFailed(const std::string&) override { Hear("failed"); }

    // The test sets this right after Open returns. While it is null, the destructor cancels
    // nothing.
    NetFile* request = nullptr;

private:
    void Hear(const std::string& event)
    {
        heard->push_back(event);
        // After delete this, no member may be touched, so Hear returns at once.
        if (event == lastEvent)
            delete this;
    }

    std::string lastEvent;
    std::vector<std::string>* heard;
};

class NetFileCancelTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        // The handler blocks in Hold until it is released, so the answer does not come while the
        // test runs.
        server.Handlers().Get("/held", [this](const httplib::Request&, httplib::Response& response) {
            server.Hold("held");
            response.set_content("late", "text/plain");
        });
        server.Handlers().Get("/body", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(20000, 'b'), "application/octet-stream");
        });
        server.Handlers().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
        });
        server.Start();
    }
};

TEST_F(NetFileCancelTest, CancelWhileTheServerHoldsTheAnswerEndsTheWorkerAtOnce)
{
    RecordingNetListener listener;
    NetFile* file = NetFile::Open(server.Url("/held"), &listener, true);
    // Waiting until the request reaches the handler means the worker is in the middle of its
    // transfer when Cancel runs.
    ASSERT_TRUE(server.WaitForHeldArrivals(1, 5s));
    file->Cancel();
    // Well before the stall time-out, with the answer still held.
    EXPECT_TRUE(PumpUntil([] { return NetworkQueue::Instance()->GetWorkerCount() == 0; }, 60s));
    // The cancel came before any answer, so the listener must have heard nothing.
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(NetFileCancelTest, ReportAlreadyOnItsWayIsDropped)
{
    RecordingNetListener listener;
    NetFile* file = NetFile::Open(server.Url("/body"), &listener, true);
    // WaitForCall returns once a report is queued for the GUI thread, without running it. Cancel
    // then comes between queuing and delivery, and the pump must drop that report.
    ASSERT_TRUE(guiLoop->WaitForCall(5s));
    file->Cancel();
    ASSERT_TRUE(PumpUntilNoWorkers());
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(NetFileCancelTest, CancelInsideAChunkStopsTheRestOfItsTrip)
{
    for (bool accumulate : {true, false}) {
        SCOPED_TRACE(accumulate ? "accumulated" : "streamed");
        RecordingNetListener listener;
        NetFile* file = NetFile::Open(server.Url("/body"), &listener, accumulate);
        // afterEvent runs once the listener has recorded an event, so the cancel happens inside
        // the first data callback.
        listener.afterEvent = [&](const std::string& event) {
            if (event == "data")
                file->Cancel();
        };
        ASSERT_TRUE(PumpUntil([&] { return !listener.events.empty() && listener.events.back() == "data"; }));
        ASSERT_TRUE(PumpUntilNoWorkers());
        // In both modes nothing may follow the cancelled data call: no further chunks and no
        // completion for the 20000-byte body.
        EXPECT_EQ(listener.events, (std::vector<std::string>{"headers", "data"}));
    }
}

TEST_F(NetFileCancelTest, ListenerMayDeleteItsClientInsideAnyCall)
{
    struct Case
    {
        const char* lastEvent;
        const char* path;
    };
    // Each stage deletes the client in a different kind of callback. The failure stage uses the
    // 404 path, because only a failing transfer reaches DownloadFailed.
    for (Case stage : {Case{"headers", "/body"}, Case{"data", "/body"}, Case{"complete", "/body"},
                       Case{"failed", "/missing"}}) {
        SCOPED_TRACE(stage.lastEvent);
        std::vector<std::string> heard;
        auto* client = new SelfDeletingClient(stage.lastEvent, &heard);
        client->request = NetFile::Open(server.Url(stage.path), client, true);
        ASSERT_TRUE(PumpUntil([&] { return !heard.empty() && heard.back() == stage.lastEvent; }));
        ASSERT_TRUE(PumpUntilNoWorkers());
        // Exactly one occurrence proves no call reached the client after it deleted itself. The
        // heard vector lives on the test's stack, so it outlives the client.
        EXPECT_EQ(std::count(heard.begin(), heard.end(), stage.lastEvent), 1);
        EXPECT_EQ(heard.back(), stage.lastEvent);
    }
}

}
