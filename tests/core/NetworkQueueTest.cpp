/*
 * Checks that the network queue runs five transfers at once, starts waiting ones in the order they
 * were opened, starts nothing for a cancelled waiting transfer, and after shut-down ends its
 * workers and starts no new transfer. The fixture adds two routes to the loopback server. Requests
 * to /held/<key> are held by the server under their key, while /now answers at once and is
 * counted. OpenNumbered opens the held transfers and waits for the first five to reach the server.
 * Each test then releases or cancels transfers and pumps the GUI loop on the test thread to
 * collect the listeners' events.
 */
#include "NetworkTestFixture.h"

#include <algorithm>
#include <atomic>

namespace {

class NetworkQueueTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        // The captured key is what HeldArrivals reports and Release takes. A released transfer's
        // body is expected to read "done <key>", for example "done 2".
        server.Handlers().Get(R"(/held/(\w+))", [this](const httplib::Request& request, httplib::Response& response) {
            std::string key = request.matches[1];
            server.Hold(key);
            response.set_content("done " + key, "text/plain");
        });
        // Counts the /now requests that reached the server, so the shut-down test can show that a
        // transfer opened later never got there.
        server.Handlers().Get("/now", [this](const httplib::Request&, httplib::Response& response) {
            ++answeredAtOnce;
            response.set_content("now", "text/plain");
        });
        server.Start();
    }

    // The key becomes the captured path segment, so it must match \w+; keys such as "w0" do.
    NetFile* OpenHeld(const std::string& key, RecordingNetListener& listener)
    {
        return NetFile::Open(server.Url("/held/" + key), &listener, true);
    }

    // Opens transfers held under the keys "0", "1", ... and waits until the
    // first five have reached the server.
    std::vector<NetFile*> OpenNumbered(RecordingNetListener* listeners, int count)
    {
        std::vector<NetFile*> files;
        for (int i = 0; i < count; ++i)
            files.push_back(OpenHeld(std::to_string(i), listeners[i]));
        // Only five arrivals are awaited because the rest should be waiting in the queue. EXPECT
        // rather than ASSERT still returns the files, so they can be cancelled.
        EXPECT_TRUE(server.WaitForHeldArrivals(5, 5s));
        return files;
    }

    // Pumps for a while, giving a transfer that should not start the chance
    // to start anyway.
    void Linger() { PumpUntil([] { return false; }, 200ms); }

    // Atomic because the handler runs on a server thread while the test thread reads it.
    std::atomic<int> answeredAtOnce{0};
};

TEST_F(NetworkQueueTest, RunsFiveAtOnceAndStartsTheOthersInArrivalOrder)
{
    RecordingNetListener listeners[7];
    std::vector<NetFile*> files = OpenNumbered(listeners, 7);
    Linger();
    std::vector<std::string> firstFive = server.HeldArrivals();
    std::sort(firstFive.begin(), firstFive.end());  // they run at once, in any order
    EXPECT_EQ(firstFive, (std::vector<std::string>{"0", "1", "2", "3", "4"}));

    // Finishing transfer "2" frees one slot, so the sixth arrival must be "5", the first one
    // waiting.
    server.Release("2");
    ASSERT_TRUE(PumpUntilFinished(listeners[2]));
    ASSERT_TRUE(server.WaitForHeldArrivals(6, 5s));
    EXPECT_EQ(server.HeldArrivals()[5], "5");
    // Cancelling the running transfer "3" frees another slot for "6". Linger then shows that no
    // eighth request turns up.
    files[3]->Cancel();
    ASSERT_TRUE(server.WaitForHeldArrivals(7, 5s));
    Linger();
    EXPECT_EQ(server.HeldArrivals().size(), 7u);
    EXPECT_EQ(server.HeldArrivals()[6], "6");

    server.ReleaseAll();
    for (int i = 0; i < 7; ++i) {
        // Transfer 3 was cancelled and must report nothing, which is checked after the workers are
        // gone.
        if (i == 3)
            continue;
        ASSERT_TRUE(PumpUntilFinished(listeners[i])) << i;
        EXPECT_EQ(listeners[i].body, "done " + std::to_string(i));
    }
    ASSERT_TRUE(PumpUntilNoWorkers());
    EXPECT_TRUE(listeners[3].events.empty());
}

TEST_F(NetworkQueueTest, CancellingAWaitingTransferStartsNothing)
{
    RecordingNetListener listeners[6];
    std::vector<NetFile*> files = OpenNumbered(listeners, 6);
    // Cancelling the only waiting transfer must not start it. The server still sees five arrivals
    // even after everything is released.
    files[5]->Cancel();
    Linger();
    EXPECT_EQ(server.HeldArrivals().size(), 5u);

    server.ReleaseAll();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(PumpUntilFinished(listeners[i]));
    ASSERT_TRUE(PumpUntilNoWorkers());
    EXPECT_EQ(server.HeldArrivals().size(), 5u);
    EXPECT_TRUE(listeners[5].events.empty());
}

TEST_F(NetworkQueueTest, ShutDownEndsEveryWorkerAndLaterTransfersNeverStart)
{
    RecordingNetListener held[4], atOnce, waiting[2];
    std::vector<NetFile*> files;
    for (int i = 0; i < 4; ++i)
        files.push_back(OpenHeld(std::to_string(i), held[i]));
    // Four held transfers plus this one make five running, so "w0" and "w1" wait in the queue.
    files.push_back(NetFile::Open(server.Url("/now"), &atOnce, true));
    files.push_back(OpenHeld("w0", waiting[0]));
    files.push_back(OpenHeld("w1", waiting[1]));
    ASSERT_TRUE(server.WaitForHeldArrivals(4, 5s));
    // The GUI thread does not pump: one worker waits for it with a report.
    ASSERT_TRUE(guiLoop->WaitForCall(5s));

    // ShutDown must end every worker within the timeout, including those blocked in held requests
    // and the one waiting on the GUI thread.
    EXPECT_TRUE(NetworkQueue::Instance()->ShutDown(5s));
    EXPECT_EQ(NetworkQueue::Instance()->GetWorkerCount(), 0);
    // Pumping after shut-down must deliver nothing to any listener, including the queued report.
    guiLoop->Pump();
    for (const RecordingNetListener* listener : {&held[0], &held[1], &held[2], &held[3], &atOnce, &waiting[0], &waiting[1]})
        EXPECT_TRUE(listener->events.empty());

    RecordingNetListener late;
    files.push_back(NetFile::Open(server.Url("/now"), &late, true));
    Linger();
    // The count stays at the single earlier /now request.
    EXPECT_EQ(answeredAtOnce, 1);
    EXPECT_TRUE(late.events.empty());

    // The clients never heard an end, so they still hold their transfers and
    // cancel them as they go, after the shut-down.
    for (NetFile* file : files)
        file->Cancel();
}

}
