/*
 * Tests saving and loading the main window placement as five integers in the Settings section,
 * against one fixed screen. Stored edges are relative to the work area: loading adds its origin
 * and saving subtracts it. The result is an x, y, width and height rectangle with a show state.
 * Loading gives nothing unless all five values exist and form a non-empty rectangle. A window past
 * the right or bottom edge is pulled back so one icon size stays on screen.
 */
#include "app/frame/WindowPlacement.h"

#include "platform/SettingsStore.h"

#include "support/ProcessState.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A 1920 x 1080 screen whose panel takes the top 30 pixels.
const ScreenGeometry kScreen = {{0, 0, 1920, 1080}, {0, 30, 1920, 1050}, 32, 32};

class MainFramePlacementTest : public testing::Test
{
protected:
    // Each test gets its own config folder and starts and ends with reset process state.
    MainFramePlacementTest()
    {
        environment.Set("XDG_CONFIG_HOME", folder.Path().string());
        ResetProcessState();
    }
    ~MainFramePlacementTest() override { ResetProcessState(); }

    // An ASSERT inside a void helper returns only from the helper, so the calling test keeps
    // running after a failed write.
    static void Store(const char* name, int value)
    {
        ASSERT_TRUE(SettingsStore::Instance().WriteProfileInt("Settings", name, value));
    }

    TemporaryFolder folder;
    ScopedEnvironment environment;
};

TEST_F(MainFramePlacementTest, RestoresStoredValuesKeptOnTheScreen)
{
    struct Case
    {
        const char* what;
        int status, top, left, bottom, right;
        std::optional<WindowPlacement> expected;
    };
    // Status 1 is normal, 2 minimised, 3 maximised, and 0 opens normal. In the first case, left
    // 200 gives x 200, top 100 + 30 gives y 130, and the size is 1400 - 200 by 800 - 100.
    // Off-screen left 3000 clamps to 1920 - 32 = 1888, and top 5000 clamps to 1080 - 32 = 1048.
    const Case cases[] = {
        {"normal, moved by the work area's origin", 1, 100, 200, 800, 1400,
         WindowPlacement{{200, 130, 1200, 700}, WindowShowState::Normal}},
        {"maximised", 3, 0, 0, 640, 1000, WindowPlacement{{0, 30, 1000, 640}, WindowShowState::Maximized}},
        {"minimised", 2, 0, 0, 640, 1000, WindowPlacement{{0, 30, 1000, 640}, WindowShowState::Minimized}},
        {"hidden opens normal", 0, 0, 0, 640, 1000, WindowPlacement{{0, 30, 1000, 640}, WindowShowState::Normal}},
        {"past the right and bottom edges: one icon inside", 1, 5000, 3000, 5640, 4000,
         WindowPlacement{{1888, 1048, 1000, 640}, WindowShowState::Normal}},
        {"left of and above the screen: no lower limit", 1, -500, -300, 140, 700,
         WindowPlacement{{-300, -470, 1000, 640}, WindowShowState::Normal}},
        {"one value missing (-1)", 1, -1, 10, 640, 1000, std::nullopt},
        {"an empty rectangle", 1, 100, 100, 100, 900, std::nullopt},
        {"right left of left", 1, 100, 900, 800, 100, std::nullopt},
    };
    // Storing all five values again in every case keeps each case independent of the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store("Main Window Status", c.status);
        Store("Main Window Top", c.top);
        Store("Main Window Left", c.left);
        Store("Main Window Bottom", c.bottom);
        Store("Main Window Right", c.right);
        const std::optional<WindowPlacement> placement = LoadMainWindowPlacement(kScreen);
        // No value means the caller uses its default place.
        ASSERT_EQ(placement.has_value(), c.expected.has_value());
        if (!placement)
            continue;
        EXPECT_EQ(placement->show, c.expected->show);
        EXPECT_EQ(placement->normal.x, c.expected->normal.x);
        EXPECT_EQ(placement->normal.y, c.expected->normal.y);
        EXPECT_EQ(placement->normal.width, c.expected->normal.width);
        EXPECT_EQ(placement->normal.height, c.expected->normal.height);
    }
}

TEST_F(MainFramePlacementTest, FourOfFiveStoredValuesGiveTheDefaultPlace)
{
    // Loading gives nothing with no stored values and still nothing with four of them. Only the
    // fifth value makes it succeed.
    EXPECT_FALSE(LoadMainWindowPlacement(kScreen));
    Store("Main Window Status", 1);
    Store("Main Window Top", 10);
    Store("Main Window Left", 10);
    Store("Main Window Bottom", 700);
    EXPECT_FALSE(LoadMainWindowPlacement(kScreen));
    Store("Main Window Right", 1100);
    EXPECT_TRUE(LoadMainWindowPlacement(kScreen));
}

TEST_F(MainFramePlacementTest, SavesTheNormalRectangleInWorkAreaCoordinates)
{
    // Saving subtracts the work-area origin. y 230 becomes Top 200, Bottom is 200 + 700 = 900,
    // Right is 300 + 1100 = 1400, and Maximized is stored as 3. Loading it again gives back x 300
    // and y 230.
    SaveMainWindowPlacement({{300, 230, 1100, 700}, WindowShowState::Maximized}, kScreen);
    const SettingsStore& settings = SettingsStore::Instance();
    EXPECT_EQ(settings.GetProfileInt("Settings", "Main Window Status", -1), 3);
    EXPECT_EQ(settings.GetProfileInt("Settings", "Main Window Top", -1), 200);
    EXPECT_EQ(settings.GetProfileInt("Settings", "Main Window Left", -1), 300);
    EXPECT_EQ(settings.GetProfileInt("Settings", "Main Window Bottom", -1), 900);
    EXPECT_EQ(settings.GetProfileInt("Settings", "Main Window Right", -1), 1400);

    const std::optional<WindowPlacement> restored = LoadMainWindowPlacement(kScreen);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->normal.x, 300);
    EXPECT_EQ(restored->normal.y, 230);
    EXPECT_EQ(restored->show, WindowShowState::Maximized);
}

}
