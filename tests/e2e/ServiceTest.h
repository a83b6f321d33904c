#pragma once

#include "core/NetworkTestFixture.h"
#include "support/DemoServiceProcess.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <chrono>
#include <string>

class Atlas;

// The stand-in service of this test process, started before the first test
// and stopped after the last.
DemoServiceProcess& Service();

// How a request that a listener waits for ended.
struct Ending
{
    void Succeed() { ended = succeeded = true; }
    void Fail(const std::string& text)
    {
        message = text;
        ended = true;
    }
    bool ended = false;
    bool succeeded = false;
    std::string message;
};

// A test that reaches the stand-in service through the program's own
// transfers, on the pumped GUI loop of a network test, with an atlases root
// and settings of its own whose "Host" is the service.
class ServiceTest : public NetworkTest
{
protected:
    // The service builds an atlas on the first request for it, so a test
    // that runs first on a fresh build waits for that.
    static constexpr std::chrono::seconds kPatience{180};

    void SetUp() override;

    // Pumps until the request ended; false when it did not succeed.
    bool Await(const Ending& ending);

    // Installs the offered atlas of that id through the atlas list and the
    // installer, as the installer dialog does, then rescans the atlas set.
    // Null, with test failures, when that does not work.
    Atlas* Install(int atlasId);

    // The whole answer of a GET, empty with a test failure when it fails.
    std::string Fetch(const std::string& url);

    TemporaryFolder folder;
    ScopedWorkingDirectory workingDirectory{folder.Path().string()};
    ScopedEnvironment environment;
};
