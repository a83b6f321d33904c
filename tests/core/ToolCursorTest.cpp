/*
 * Checks that SetToolCursor gives the recording mouse cursor one shape for each of the numbers 0
 * to 6, and changes nothing for any other number.
 */
#include "core/ToolCursor.h"

#include "support/ProcessState.h"
#include "support/RecordingDesktop.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace {

TEST(SetToolCursor, ShapesZeroToSixPickTheirCursorAndOthersChangeNothing)
{
    // Numbers below 0 or above 6 must leave the cursor untouched.
    const std::pair<int, std::optional<CursorShape>> cases[] = {
        {-1, std::nullopt},
        {0, CursorShape::Arrow},
        {1, CursorShape::Cross},
        {2, CursorShape::SizeNorthSouth},
        {3, CursorShape::SizeWestEast},
        {4, CursorShape::SizeNorthEastSouthWest},
        {5, CursorShape::SizeNorthWestSouthEast},
        {6, CursorShape::SizeAll},
        {7, std::nullopt},
        {1000, std::nullopt},
    };
    // Process state is reset before and after, so the recording cursor does not stay installed for
    // other tests.
    ResetProcessState();
    auto cursor = std::make_shared<RecordingMouseCursor>();
    SetMouseCursor(cursor);
    for (const auto& [shape, expected] : cases) {
        // Cleared before each case, so each case sees only its own call.
        cursor->shapes.clear();
        SetToolCursor(shape);
        EXPECT_EQ(cursor->shapes, expected ? std::vector<CursorShape>{*expected} : std::vector<CursorShape>{})
            << shape;
    }
    ResetProcessState();
}

}
