#pragma once

#include "core/CurlTransfer.h"
#include "core/NetEventListener.h"
#include "core/NetFile.h"
#include "core/NetworkQueue.h"
#include "core/ThreadCall.h"
#include "platform/PumpedGuiDispatcher.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProcessState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

// Everything a transfer told its listener. Events are "headers", "data",
// "complete" and "failed"; the test thread plays the GUI thread.
class RecordingNetListener : public NetEventListener
{
public:
    void HeadersReceived(const std::string& type, int length) override
    {
        contentType = type;
        contentLength = length;
        Record("headers");
    }

    void DataReceived(const unsigned char* chunk, int length) override
    {
        dataBytes += length;
        largestChunk = std::max(largestChunk, length);
        if (chunk)
            streamed.append(reinterpret_cast<const char*>(chunk), length);
        else
            ++chunksWithoutBytes;
        Record("data");
    }

    void DownloadComplete(const unsigned char* data, int length) override
    {
        completeData = data;
        if (data)
            body.assign(reinterpret_cast<const char*>(data), length);
        completeLength = length;
        Record("complete");
    }

    void DownloadFailed(const std::string& text) override
    {
        message = text;
        Record("failed");
    }

    bool Finished() const { return !events.empty() && (events.back() == "complete" || events.back() == "failed"); }

    // The events with each run of "data" written once.
    std::vector<std::string> Outline() const
    {
        std::vector<std::string> outline;
        for (const std::string& event : events) {
            if (outline.empty() || event != "data" || outline.back() != "data")
                outline.push_back(event);
        }
        return outline;
    }

    // Called after each event is recorded; may cancel or delete the client.
    std::function<void(const std::string& event)> afterEvent;

    std::vector<std::string> events;
    std::string contentType;
    int contentLength = -1;
    int dataBytes = 0;
    int largestChunk = 0;
    int chunksWithoutBytes = 0;
    std::string streamed;
    const unsigned char* completeData = nullptr;
    int completeLength = -1;
    std::string body;
    std::string message;

private:
    void Record(const std::string& event)
    {
        events.push_back(event);
        if (afterEvent)
            afterEvent(event);
    }
};

// A pumped GUI loop on the test thread and a loopback server; every transfer
// is shut down before the server goes. Transfers keep the program's own
// limits, which no loopback transfer comes near however slow a sanitizer and
// a busy machine make it (with two seconds, half of the installer's downloads
// stalled out under ThreadSanitizer beside builds at five times the cores):
// a test that needs a limit to trip sets a short one for that transfer only,
// against a server that stops answering.
class NetworkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetProcessState();
        ThreadCall::SetMainDispatcher(guiLoop);
    }

    // The server stops first: a released request's handler may still read
    // a derived fixture's members, which go before this base's server.
    void TearDown() override
    {
        server.Stop();
        EXPECT_TRUE(NetworkQueue::Instance()->ShutDown(5s));
        ResetProcessState();
    }

    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 60s)
    {
        return guiLoop->PumpUntil(done, timeout);
    }

    bool PumpUntilFinished(const RecordingNetListener& listener)
    {
        return PumpUntil([&] { return listener.Finished(); });
    }

    bool PumpUntilNoWorkers()
    {
        return PumpUntil([] { return NetworkQueue::Instance()->GetWorkerCount() == 0; });
    }

    std::shared_ptr<PumpedGuiDispatcher> guiLoop = std::make_shared<PumpedGuiDispatcher>();
    LoopbackHttpServer server;
};
