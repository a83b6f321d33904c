#pragma once

#include <functional>
#include <memory>
#include <thread>

// Carries calls from worker threads to the GUI thread, which runs them in its
// event loop while the worker waits. A call made on the GUI thread itself runs
// at once. Once shut down, the dispatcher runs nothing more: waiting and later
// calls return without running, so no worker waits for a loop that has ended.
//
// A backend only says how a delivery reaches the GUI thread's loop.
class GuiDispatcher
{
public:
    virtual ~GuiDispatcher();
    GuiDispatcher(const GuiDispatcher&) = delete;
    GuiDispatcher& operator=(const GuiDispatcher&) = delete;

    // Returns after the GUI thread has run the call: true then, false when it
    // was not run (shut down, or the loop could not take it). An exception
    // that the call throws is dropped, whether it ran at once or from the
    // loop, because nothing may escape into the event loop; the caller still
    // returns true.
    bool RunOnGuiThread(const std::function<void()>& call);

    // Any thread. A call already running on the GUI thread finishes first.
    void ShutDown();
    bool IsShutDown() const;

    bool IsGuiThread() const { return std::this_thread::get_id() == guiThread; }

protected:
    // The thread that constructs the dispatcher is its GUI thread.
    GuiDispatcher();

    // Hands the delivery to the GUI thread's loop, which must run it there,
    // once. False when there is no loop to take it.
    virtual bool Post(std::function<void()> delivery) = 0;

private:
    struct Exchange;

    std::thread::id guiThread;
    std::shared_ptr<Exchange> exchange;
};
