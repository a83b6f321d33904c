/*
 * Checks the conversions from view values to slider positions. Zoom is truncated and clamped to
 * 15..250, with NaN giving 15. Opacity alpha becomes a whole percent clamped to 0..100, with NaN
 * giving 0, and ImageAlphaAt maps every position back to itself.
 */
#include "app/view/ViewBarPositions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ViewBarPositionsTest, ZoomIsTruncatedIntoTheSlidersRange)
{
    const float infinity = std::numeric_limits<float>::infinity();
    const std::pair<float, int> cases[] = {{57.9f, 57}, {40.0f, 40},  {15.0f, 15},      {14.9f, 15},
                                           {-3.0f, 15}, {250.0f, 250}, {250.7f, 250},   {1e12f, 250},
                                           {infinity, 250}, {std::nanf(""), 15}};
    for (const auto& [zoom, position] : cases)
        EXPECT_EQ(ZoomSliderPosition(zoom), position) << zoom;
}

TEST(ViewBarPositionsTest, OpacityShowsTheWholePercentEvenWhereTheFloatFallsJustShort)
{
    // 0.29f is slightly below 0.29, so plain truncation of alpha * 100 would give 28. Expecting
    // 29, next to 0.999 giving 99 and 0.2599 giving 25, shows that only a tiny shortfall is made
    // up.
    const std::pair<float, int> cases[] = {{0.5f, 50},  {0.0f, 0},    {1.0f, 100},  {0.53f, 53},  {0.29f, 29},
                                           {0.999f, 99}, {0.2599f, 25}, {-0.2f, 0},  {1.7f, 100}, {std::nanf(""), 0}};
    for (const auto& [alpha, position] : cases)
        EXPECT_EQ(OpacitySliderPosition(alpha), position) << alpha;
    // Every position the slider sets shows there again.
    for (int position = 0; position <= kOpacitySliderMaximum; ++position)
        EXPECT_EQ(OpacitySliderPosition(ImageAlphaAt(position)), position);
    EXPECT_FLOAT_EQ(ImageAlphaAt(80), 0.8f);
}

}
