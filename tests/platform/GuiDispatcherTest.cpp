/*
 * Checks how the pumped and the wx GuiDispatcher run calls on the GUI thread. RunFromWorker calls
 * RunOnGuiThread from an async worker thread and hands its bool back as a future, while the test
 * thread plays the GUI thread and pumps until that future is ready. A call that throws is caught
 * and still reported as true, both when queued from a worker and when run at once on the GUI
 * thread. For the wx backend, ShutDown releases a queued worker with false and drops its call, and
 * with no application object nothing runs and the worker gets false.
 */
#include "platform/PumpedGuiDispatcher.h"
#include "platform_wx/WxGuiDispatcher.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

#include <chrono>
#include <future>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;

// The dispatcher is captured by reference, so it must outlive the future; every test waits on the
// future before the dispatcher goes out of scope.
std::future<bool> RunFromWorker(GuiDispatcher& dispatcher, std::function<void()> call)
{
    return std::async(std::launch::async,
                      [&dispatcher, call = std::move(call)] { return dispatcher.RunOnGuiThread(call); });
}

bool IsReady(const std::future<bool>& result)
{
    // A zero wait only polls, so the pumping loops never block here.
    return result.wait_for(0s) == std::future_status::ready;
}

TEST(PumpedGuiDispatcher, AnExceptionOnTheGuiThreadStaysThereAndTheWorkerReturns)
{
    PumpedGuiDispatcher dispatcher;
    auto worker = RunFromWorker(dispatcher, [] { throw std::runtime_error("listener fault"); });
    // The worker stays blocked until this thread pumps and runs its call.
    ASSERT_TRUE(dispatcher.PumpUntil([&] { return IsReady(worker); }, 5s));
    // The worker still reports true although the call threw.
    EXPECT_TRUE(worker.get());
}

TEST(GuiDispatcher, AnExceptionFromACallRunAtOnceOnTheGuiThreadIsDropped)
{
    PumpedGuiDispatcher pumped;
    WxGuiDispatcher wx;
    // Both backends are checked the same way from the test thread, where the call runs at once.
    for (GuiDispatcher* dispatcher : {static_cast<GuiDispatcher*>(&pumped), static_cast<GuiDispatcher*>(&wx)}) {
        bool ran = false;
        bool reported = false;
        EXPECT_NO_THROW(reported = dispatcher->RunOnGuiThread([&] {
            ran = true;
            throw std::runtime_error("listener fault");
        }));
        EXPECT_TRUE(ran);
        EXPECT_TRUE(reported);
    }
}

// The wx backend with a console application object, which needs no display:
// its pending events are what every wx event loop processes.
class WxGuiDispatcherTest : public ::testing::Test
{
protected:
    // Processes wx pending events and sleeps 1 ms between rounds for up to 5 s, then returns the
    // last check of done.
    bool PumpUntil(const std::function<bool()>& done)
    {
        auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            wxAppConsole::GetInstance()->ProcessPendingEvents();
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }

    // Initializes wx for the lifetime of each fixture; each test asserts IsOk before using the
    // dispatcher.
    wxInitializer initializer;
};

TEST_F(WxGuiDispatcherTest, RunsWorkerCallsThroughTheApplicationObject)
{
    ASSERT_TRUE(initializer.IsOk());
    WxGuiDispatcher dispatcher;
    std::thread::id ranOn;
    auto worker = RunFromWorker(dispatcher, [&] { ranOn = std::this_thread::get_id(); });
    ASSERT_TRUE(PumpUntil([&] { return IsReady(worker); }));
    EXPECT_TRUE(worker.get());
    // The call ran on the thread that processed the pending events, not on the worker.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(WxGuiDispatcherTest, AnExceptionOnTheGuiThreadStaysThereAndTheWorkerReturns)
{
    ASSERT_TRUE(initializer.IsOk());
    WxGuiDispatcher dispatcher;
    auto worker = RunFromWorker(dispatcher, [] { throw std::runtime_error("listener fault"); });
    ASSERT_TRUE(PumpUntil([&] { return IsReady(worker); }));
    EXPECT_TRUE(worker.get());
}

TEST_F(WxGuiDispatcherTest, ShutDownReleasesAWorkerWhoseCallIsQueued)
{
    ASSERT_TRUE(initializer.IsOk());
    WxGuiDispatcher dispatcher;
    bool ran = false;
    auto worker = RunFromWorker(dispatcher, [&] { ran = true; });
    auto deadline = std::chrono::steady_clock::now() + 5s;
    // Waits until the worker's call is queued as a pending event, so ShutDown meets a waiting
    // call.
    while (!wxAppConsole::GetInstance()->HasPendingEvents() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    dispatcher.ShutDown();
    ASSERT_EQ(worker.wait_for(5s), std::future_status::ready);
    EXPECT_FALSE(worker.get());
    // Processing events after ShutDown does not run the dropped call.
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_FALSE(ran);
}

TEST(WxGuiDispatcher, WithoutAnApplicationObjectNothingRuns)
{
    WxGuiDispatcher dispatcher;
    bool ran = false;
    // get() blocks until the worker returns, so it must return false without anything pumping.
    EXPECT_FALSE(RunFromWorker(dispatcher, [&] { ran = true; }).get());
    EXPECT_FALSE(ran);
}

}
