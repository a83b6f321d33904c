#include "platform/UrlLauncher.h"

#include "platform/PumpedGuiDispatcher.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

using std::chrono::seconds;

// An opener that waits, up to half a minute, until the test lets it go on.
constexpr const char* kGate = "i=0; while [ ! -e \"$here/go\" ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done";

// An xdg-open of the test's own, first on the search path, that writes its
// argument and its process id beside itself and then runs the given shell
// lines. The test plays the GUI thread with a pumped dispatcher.
class UrlLauncherTest : public ::testing::Test
{
protected:
    ~UrlLauncherTest() override
    {
        // No opener of a failed test waits for its gate after the test.
        dispatcher->ShutDown();
        folder.Write("bin/go", "");
    }

    void UseOpener(const std::string& lines)
    {
        fs::remove(folder / "bin/pid");
        const fs::path opener = folder.Write(
            "bin/xdg-open", "#!/bin/sh\nhere=$(dirname \"$0\")\necho \"$1\" > \"$here/asked\"\necho $$ > \"$here/pid\"\n" +
                                lines + "\n");
        fs::permissions(opener, fs::perms::owner_all);
        environment.Set("PATH", (folder / "bin").string() + ":/usr/bin:/bin");
    }

    void Open(const std::string& url)
    {
        launcher->Open(url, [this] {
            ++failures;
            reportedOnGuiThread = dispatcher->IsGuiThread();
        });
    }

    // The opener's process: running, ended but not reaped (a zombie), or gone.
    enum class Opener { Unknown, Running, Zombie, Reaped };
    Opener OpenerState() const
    {
        std::ifstream pidFile(folder / "bin/pid");
        std::string pid;
        if (!(pidFile >> pid))
            return Opener::Unknown;
        std::ifstream stat("/proc/" + pid + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            return Opener::Reaped;
        // The state follows the command's name in parentheses.
        const auto state = line.find(") ");
        return state != std::string::npos && line[state + 2] == 'Z' ? Opener::Zombie : Opener::Running;
    }

    bool PumpUntil(const std::function<bool()>& done) { return dispatcher->PumpUntil(done, seconds(30)); }

    TemporaryFolder folder;
    ScopedEnvironment environment;
    std::shared_ptr<PumpedGuiDispatcher> dispatcher = std::make_shared<PumpedGuiDispatcher>();
    std::unique_ptr<XdgOpenLauncher> launcher = std::make_unique<XdgOpenLauncher>(dispatcher);
    int failures = 0;
    bool reportedOnGuiThread = false;
};

TEST_F(UrlLauncherTest, TheOpenersVerdictIsReportedOnTheGuiThreadAndTheOpenerReaped)
{
    struct Case
    {
        const char* opener;
        bool failed;
    };
    const Case cases[] = {
        {"exit 0", false},
        {"echo 'xdg-open: no method available for opening' >&2; exit 3", true},
        {"exit 4", true},
        {"kill -9 $$", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        UseOpener(c.opener);
        failures = 0;
        reportedOnGuiThread = false;
        Open("http://example.org/a b");
        EXPECT_TRUE(PumpUntil([&] { return OpenerState() == Opener::Reaped && failures == (c.failed ? 1 : 0); }));
        EXPECT_EQ(failures, c.failed ? 1 : 0);
        EXPECT_EQ(reportedOnGuiThread, c.failed);
        EXPECT_EQ(ReadWholeFile(folder / "bin/asked"), "http://example.org/a b\n");
    }
}

// xdg-open may try every opener it knows for many seconds before it gives up,
// long after the old two seconds' wait.
TEST_F(UrlLauncherTest, AFailureLongAfterTheCallReturnedIsReportedThen)
{
    UseOpener(std::string(kGate) + "; exit 3");
    Open("http://example.org/");
    // Were the call to wait for the opener, the opener would have ended by now.
    ASSERT_TRUE(PumpUntil([&] { return OpenerState() != Opener::Unknown; }));
    EXPECT_EQ(OpenerState(), Opener::Running);
    dispatcher->PumpUntil([] { return false; }, std::chrono::milliseconds(2500));
    EXPECT_EQ(failures, 0);
    folder.Write("bin/go", "");
    EXPECT_TRUE(PumpUntil([&] { return failures == 1 && OpenerState() == Opener::Reaped; }));
    EXPECT_TRUE(reportedOnGuiThread);
}

// The call starts the opener and returns: one that waited for the opener's
// verdict, even for the old two seconds, would hold the GUI thread behind a
// browser that xdg-open starts in the foreground. The opener waits for its
// gate, which a timer opens after a second and a half: a call that waits two
// seconds, or until the opener ends, returns to find the gate open (and does
// not hang), one that returns at once finds it closed.
TEST_F(UrlLauncherTest, ReturnsWhileTheOpenerStillRuns)
{
    UseOpener(std::string(kGate) + "; exit 0");
    std::atomic<bool> gateOpened{false};
    std::jthread timer([&](std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any never;
        std::unique_lock lock(mutex);
        never.wait_for(lock, stop, std::chrono::milliseconds(1500), [] { return false; });
        gateOpened = true;
        folder.Write("bin/go", "");
    });
    Open("http://example.org/");
    const bool openedBeforeTheCallReturned = gateOpened;
    timer.request_stop();
    timer.join();
    EXPECT_FALSE(openedBeforeTheCallReturned) << "the call waited for the opener";
    EXPECT_TRUE(PumpUntil([&] { return OpenerState() == Opener::Reaped; }));
    EXPECT_EQ(failures, 0);
}

// The launcher, its window and the event loop may all be gone when the opener
// gives up: nothing is called, and the opener is still reaped.
TEST_F(UrlLauncherTest, AFailureAfterTheProgramClosedRunsNothing)
{
    UseOpener(std::string(kGate) + "; exit 3");
    Open("http://example.org/");
    ASSERT_TRUE(PumpUntil([&] { return OpenerState() == Opener::Running; }));
    launcher.reset();
    dispatcher->ShutDown();
    folder.Write("bin/go", "");
    EXPECT_TRUE(PumpUntil([&] { return OpenerState() == Opener::Reaped; }));
    dispatcher->Pump();
    EXPECT_EQ(failures, 0);
}

TEST_F(UrlLauncherTest, WithoutAnOpenerTheFailureComesWithinTheCall)
{
    environment.Set("PATH", (folder / "nothing here").string());
    Open("http://example.org/");
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(reportedOnGuiThread);
}

}
