#pragma once

#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <memory>

class wxEventLoopBase;

// The window system of a GUI test program: a private Xvfb, and wx started on
// it once for the whole process (GTK cannot be started twice). wx assertions
// fail the running test instead of showing a dialog. Registered once by the
// program; tests use the GuiTest fixture.
class GuiTestEnvironment : public ::testing::Environment
{
public:
    GuiTestEnvironment();
    ~GuiTestEnvironment() override;

    void SetUp() override;
    void TearDown() override;

    // The event loop that tests pump.
    static wxEventLoopBase& GetEventLoop();

private:
    std::unique_ptr<XvfbServer> server;
    std::unique_ptr<wxEventLoopBase> loop;
};
