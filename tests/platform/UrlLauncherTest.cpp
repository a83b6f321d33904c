#include "platform/UrlLauncher.h"

#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// An xdg-open of the test's own, first on the search path, that writes its
// argument beside itself and then runs the given shell lines.
class UrlLauncherTest : public ::testing::Test
{
protected:
    void UseOpener(const std::string& lines)
    {
        const fs::path opener =
            folder.Write("bin/xdg-open", "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/asked\"\n" + lines + "\n");
        fs::permissions(opener, fs::perms::owner_all);
        environment.Set("PATH", (folder / "bin").string() + ":/usr/bin:/bin");
    }

    TemporaryFolder folder;
    ScopedEnvironment environment;
    XdgOpenLauncher launcher;
};

TEST_F(UrlLauncherTest, TheOpenersVerdictDecides)
{
    struct Case
    {
        const char* opener;
        bool opened;
    };
    const Case cases[] = {
        {"exit 0", true},
        {"echo 'xdg-open: no method available for opening' >&2; exit 3", false},
        {"exit 4", false},
        {"kill -9 $$", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        UseOpener(c.opener);
        EXPECT_EQ(launcher.Open("http://example.org/a b"), c.opened);
        EXPECT_EQ(ReadWholeFile(folder / "bin/asked"), "http://example.org/a b\n");
    }
}

TEST_F(UrlLauncherTest, AnOpenerThatWaitsForItsBrowserCountsAsOpened)
{
    UseOpener("exec sleep 4");
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(launcher.Open("http://example.org/"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

TEST_F(UrlLauncherTest, WithoutAnOpenerNothingOpens)
{
    environment.Set("PATH", (folder / "nothing here").string());
    EXPECT_FALSE(launcher.Open("http://example.org/"));
}

}
