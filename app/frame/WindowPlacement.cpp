/*
 * Reads and writes the main window's placement as five integers in the settings store, and
 * converts between the stored show status and WindowShowState. Save stores the normal rectangle as
 * edges relative to the work area's origin. Load adds that origin back and derives width and
 * height from the edges, so the two are inverses. Load gives up when any key reads back as
 * kMissing or when the rectangle is empty.
 */
#include "app/frame/WindowPlacement.h"

#include "platform/SettingsStore.h"

#include <algorithm>
#include <array>

namespace {

constexpr const char* kSection = "Settings";
constexpr const char* kStatus = "Main Window Status";
constexpr const char* kTop = "Main Window Top";
constexpr const char* kLeft = "Main Window Left";
constexpr const char* kBottom = "Main Window Bottom";
constexpr const char* kRight = "Main Window Right";

// The stored status keeps the show commands of the program's first platform.
constexpr int kShowNormal = 1;
constexpr int kShowMinimized = 2;
constexpr int kShowMaximized = 3;
constexpr int kMinimize = 6;
constexpr int kShowMinimizedNoActivate = 7;

// Default passed to GetProfileInt, so any key that cannot be read comes back as this value.
constexpr int kMissing = -1;

WindowShowState ShowStateFromStatus(int status)
{
    switch (status) {
    case kShowMaximized:
        return WindowShowState::Maximized;
    case kShowMinimized:
    case kMinimize:
    case kShowMinimizedNoActivate:
        return WindowShowState::Minimized;
    default:
        // A hidden or unknown status would open a window the user cannot
        // see.
        return WindowShowState::Normal;
    }
}

// Writes only the three codes that Load maps back to distinct states.
int StatusFromShowState(WindowShowState show)
{
    switch (show) {
    case WindowShowState::Maximized:
        return kShowMaximized;
    case WindowShowState::Minimized:
        return kShowMinimized;
    case WindowShowState::Normal:
        break;
    }
    return kShowNormal;
}

}

std::optional<WindowPlacement> LoadMainWindowPlacement(const ScreenGeometry& geometry)
{
    const SettingsStore& settings = SettingsStore::Instance();
    const std::array<int, 5> values = {
        settings.GetProfileInt(kSection, kStatus, kMissing), settings.GetProfileInt(kSection, kTop, kMissing),
        settings.GetProfileInt(kSection, kLeft, kMissing), settings.GetProfileInt(kSection, kBottom, kMissing),
        settings.GetProfileInt(kSection, kRight, kMissing)};
    if (std::find(values.begin(), values.end(), kMissing) != values.end())
        return std::nullopt;
    const auto [status, top, left, bottom, right] = values;
    // Edited or damaged values; the window system's default serves better
    // than an empty window.
    if (right <= left || bottom <= top)
        return std::nullopt;

    WindowPlacement placement;
    placement.show = ShowStateFromStatus(status);
    placement.normal.width = right - left;
    placement.normal.height = bottom - top;
    // Only the upper bound is applied. With a screen 1920 wide and an icon width of 32, a stored
    // left of 2000 at work area x 0 gives x = min(2000, 1888) = 1888. A small left is kept as
    // stored.
    placement.normal.x = std::min(left + geometry.workArea.x, geometry.screen.width - geometry.iconWidth);
    placement.normal.y = std::min(top + geometry.workArea.y, geometry.screen.height - geometry.iconHeight);
    return placement;
}

void SaveMainWindowPlacement(const WindowPlacement& placement, const ScreenGeometry& geometry)
{
    SettingsStore& settings = SettingsStore::Instance();
    // Example: normal x 100, y 74, work area origin (0, 24) and size 800 by 600 store left 100,
    // top 50, right 900, bottom 650. Load turns these back into the same rectangle.
    const int left = placement.normal.x - geometry.workArea.x;
    const int top = placement.normal.y - geometry.workArea.y;
    settings.WriteProfileInt(kSection, kStatus, StatusFromShowState(placement.show));
    settings.WriteProfileInt(kSection, kTop, top);
    settings.WriteProfileInt(kSection, kLeft, left);
    settings.WriteProfileInt(kSection, kBottom, top + placement.normal.height);
    settings.WriteProfileInt(kSection, kRight, left + placement.normal.width);
}
