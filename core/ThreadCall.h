#pragma once

#include "platform/GuiDispatcher.h"

#include <memory>

// A report that a worker thread hands to the GUI thread: the worker builds it
// on its stack, calls Call and waits while the GUI thread runs it. Concrete
// calls hold their receiver (not owned) and copies of the arguments; Cancel,
// on the GUI thread, detaches the receiver so that a later Run does nothing.
class ThreadCall
{
public:
    virtual ~ThreadCall() = default;

    // GUI thread.
    virtual void Run() = 0;
    virtual void Cancel() = 0;

    // Hands the call to the GUI thread and returns after it has run there; on
    // the GUI thread itself it runs at once. False when it did not run: no
    // dispatcher is installed, or dispatching has stopped.
    virtual bool Call();

    // The dispatcher of the program's main event loop, installed at start-up.
    static void SetMainDispatcher(std::shared_ptr<GuiDispatcher> dispatcher);

    // A modal dialog that starts workers makes its own loop the target while
    // it runs and restores the main one (null) when it closes.
    static void SetTargetWindow(std::shared_ptr<GuiDispatcher> dispatcher);

    // At shut-down: waiting and later calls return without running.
    static void StopDispatching();
};
