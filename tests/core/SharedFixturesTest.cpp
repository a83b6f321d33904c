#include "support/SharedFixtures.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace fs = std::filesystem;

// Shared fixture folders are told apart by this time: one that missed an
// edited generator would hand every test the old folder.
TEST(SharedFixturesTest, NewestWriteTimeFindsTheLatestFileBelowEveryFolder)
{
    TemporaryFolder scratch;
    const fs::path first = scratch.Path() / "fixtures";
    const fs::path second = scratch.Path() / "tools" / "maker";
    fs::create_directories(first);
    fs::create_directories(second);
    const fs::file_time_type now = fs::file_time_type::clock::now();
    struct File
    {
        fs::path path;
        fs::file_time_type written;
    };
    const File files[] = {
        {first / "old.py", now - std::chrono::hours(24 * 365)},
        {second / "edited.py", now - std::chrono::hours(1)},
        {second / "cached.pyc", now},
    };
    for (const File& file : files) {
        std::ofstream(file.path) << "x";
        fs::last_write_time(file.path, file.written);
    }
    EXPECT_EQ(NewestWriteTime({first, scratch.Path() / "tools"}), files[1].written);
    EXPECT_EQ(NewestWriteTime({first}), files[0].written);
}
