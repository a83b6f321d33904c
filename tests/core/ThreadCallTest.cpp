/*
 * Tests ThreadCall, which lets a worker thread hand a call to the GUI thread's dispatcher and wait
 * there until it has been handled. The test thread plays the GUI thread by pumping
 * PumpedGuiDispatcher. CallFromWorker runs Call on a std::async thread and reports whether Call
 * succeeded and how many runs had happened by the time it returned. SetUp installs the main
 * dispatcher, and TearDown stops dispatching before resetting the process state.
 */
#include "core/ThreadCall.h"
#include "platform/PumpedGuiDispatcher.h"
#include "support/ProcessState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Counts only runs made while not cancelled, and records the thread each run happened on.
class CountingCall : public ThreadCall
{
public:
    void Run() override
    {
        if (!cancelled) {
            ranOn = std::this_thread::get_id();
            ++runs;
        }
    }
    void Cancel() override { cancelled = true; }

    // Atomic because the worker reads it while the test thread's pump may write it.
    std::atomic<int> runs{0};
    std::thread::id ranOn;
    // Both Cancel and Run happen on the test thread, so a plain bool is enough.
    bool cancelled = false;
};

// What a worker saw: whether Call reported a run, and how many runs had
// happened by the time Call returned.
struct WorkerView
{
    bool called = false;
    int runsSeen = 0;
};

// Captures the call by reference, so the call must outlive the future.
std::future<WorkerView> CallFromWorker(CountingCall& call)
{
    return std::async(std::launch::async, [&call] {
        WorkerView view;
        view.called = call.Call();
        // Read after Call returns, so a count of 1 shows that the worker waited for the run.
        view.runsSeen = call.runs;
        return view;
    });
}

class ThreadCallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProcessState();
        ThreadCall::SetMainDispatcher(mainLoop);
    }
    void TearDown() override
    {
        // Releases any worker still waiting. Otherwise the destructor of a std::async future would
        // block on it forever.
        ThreadCall::StopDispatching();
        ResetProcessState();
    }

    std::shared_ptr<PumpedGuiDispatcher> mainLoop = std::make_shared<PumpedGuiDispatcher>();
};

TEST_F(ThreadCallTest, WorkerWaitsUntilTheGuiThreadHasRunTheCall)
{
    CountingCall call;
    auto worker = CallFromWorker(call);
    // The run must happen on the test thread, the pumping one, before the worker's Call returns.
    ASSERT_TRUE(mainLoop->PumpUntil([&] { return worker.wait_for(0s) == std::future_status::ready; }, 60s));
    WorkerView view = worker.get();
    EXPECT_TRUE(view.called);
    EXPECT_EQ(view.runsSeen, 1);
    EXPECT_EQ(call.ranOn, std::this_thread::get_id());
}

TEST_F(ThreadCallTest, CallOnTheGuiThreadRunsAtOnce)
{
    CountingCall call;
    // On the dispatcher's own thread, Call runs directly, so nothing is queued.
    EXPECT_TRUE(call.Call());
    EXPECT_EQ(call.runs, 1);
    EXPECT_EQ(mainLoop->Pump(), 0);
}

TEST_F(ThreadCallTest, CallCancelledBeforeItRunsDoesNothingAndTheWorkerGoesOn)
{
    CountingCall call;
    auto worker = CallFromWorker(call);
    // WaitForCall makes sure the call is queued before Cancel. Call still returns true, so
    // "called" means the dispatcher handled it, even though Run skipped counting.
    ASSERT_TRUE(mainLoop->WaitForCall(5s));
    call.Cancel();
    ASSERT_TRUE(mainLoop->PumpUntil([&] { return worker.wait_for(0s) == std::future_status::ready; }, 60s));
    EXPECT_TRUE(worker.get().called);
    EXPECT_EQ(call.runs, 0);
}

TEST_F(ThreadCallTest, TargetWindowReceivesCallsUntilItIsCleared)
{
    auto dialogLoop = std::make_shared<PumpedGuiDispatcher>();
    // While a target window is set, calls go to it and the main loop stays empty.
    ThreadCall::SetTargetWindow(dialogLoop);
    CountingCall toDialog;
    auto worker = CallFromWorker(toDialog);
    ASSERT_TRUE(dialogLoop->WaitForCall(5s));
    EXPECT_EQ(mainLoop->Pump(), 0);
    ASSERT_TRUE(dialogLoop->PumpUntil([&] { return worker.wait_for(0s) == std::future_status::ready; }, 60s));
    EXPECT_EQ(worker.get().runsSeen, 1);

    // Clearing the target sends calls back to the main loop.
    ThreadCall::SetTargetWindow(nullptr);
    CountingCall toMain;
    auto laterWorker = CallFromWorker(toMain);
    ASSERT_TRUE(mainLoop->PumpUntil([&] { return laterWorker.wait_for(0s) == std::future_status::ready; }, 60s));
    EXPECT_EQ(laterWorker.get().runsSeen, 1);
    EXPECT_EQ(dialogLoop->Pump(), 0);
}

TEST_F(ThreadCallTest, StoppedDispatchingReleasesWaitingWorkersWithoutRunning)
{
    CountingCall waiting;
    auto worker = CallFromWorker(waiting);
    ASSERT_TRUE(mainLoop->WaitForCall(5s));
    // A worker waiting mid-call is released with false. Later calls from a worker or from this
    // thread also fail and never run, even when the main loop is pumped.
    ThreadCall::StopDispatching();
    ASSERT_EQ(worker.wait_for(5s), std::future_status::ready);
    EXPECT_FALSE(worker.get().called);

    CountingCall later;
    EXPECT_FALSE(CallFromWorker(later).get().called);
    EXPECT_FALSE(later.Call());
    mainLoop->Pump();
    EXPECT_EQ(waiting.runs + later.runs, 0);
}

TEST_F(ThreadCallTest, CallWithoutADispatcherDoesNotRun)
{
    // With no dispatcher, Call returns false and nothing runs.
    ThreadCall::SetMainDispatcher(nullptr);
    CountingCall call;
    EXPECT_FALSE(CallFromWorker(call).get().called);
    EXPECT_EQ(call.runs, 0);
}

}
