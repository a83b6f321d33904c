#include "core/ToolCursor.h"

#include "support/ProcessState.h"
#include "support/RecordingDesktop.h"

#include <gtest/gtest.h>

namespace {

TEST(SetToolCursor, ShapesZeroToSixPickTheirCursorAndOthersChangeNothing)
{
    ResetProcessState();
    auto cursor = std::make_shared<RecordingMouseCursor>();
    SetMouseCursor(cursor);
    for (int shape : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 1000})
        SetToolCursor(shape);
    ResetProcessState();
    EXPECT_EQ(cursor->shapes, (std::vector<CursorShape>{
                                  CursorShape::Arrow,
                                  CursorShape::Cross,
                                  CursorShape::SizeNorthSouth,
                                  CursorShape::SizeWestEast,
                                  CursorShape::SizeNorthEastSouthWest,
                                  CursorShape::SizeNorthWestSouthEast,
                                  CursorShape::SizeAll,
                              }));
}

}
