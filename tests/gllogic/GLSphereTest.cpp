#include "gl/GLSphere.h"

#include "support/ThrownText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <utility>

namespace {

const char* const invalidSphere = "Sphere: number of stacks and/or slices invalid.";

void ExpectUnitVector(const GLSphere::Vertex& v, const char* where, size_t index)
{
    EXPECT_NEAR(std::hypot(v.position[0], v.position[1], v.position[2]), 1.0f, 1e-6f) << where << " " << index;
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(v.normal[axis], v.position[axis]) << where << " " << index;
}

void ExpectAt(const GLSphere::Vertex& v, float x, float y, float z)
{
    EXPECT_NEAR(v.position[0], x, 1e-6f);
    EXPECT_NEAR(v.position[1], y, 1e-6f);
    EXPECT_NEAR(v.position[2], z, 1e-6f);
}

TEST(GLSphere, RejectsTooFewSlicesOrStacks)
{
    const std::pair<int, int> invalid[] = {{1, 10}, {10, 0}, {-3, 5}, {5, -1}};
    for (auto [slices, stacks] : invalid)
        EXPECT_EQ(ThrownText<std::invalid_argument>([&] { GLSphere(slices, stacks); }), invalidSphere)
            << slices << " x " << stacks;
}

TEST(GLSphere, EightSlicesFourStacks)
{
    GLSphere sphere(8, 4);
    ASSERT_EQ(sphere.TopCap().size(), 10u);
    ASSERT_EQ(sphere.BottomCap().size(), 10u);
    ASSERT_EQ(sphere.Body().size(), 36u);
    const float r = std::sqrt(0.5f);

    // The top ring runs backwards in theta, starting on the seam.
    ExpectAt(sphere.TopCap()[0], 0, 0, 1);
    ExpectAt(sphere.TopCap()[1], 0, r, r);
    ExpectAt(sphere.TopCap()[2], -r * r, r * r, r);
    ExpectAt(sphere.TopCap()[9], 0, r, r);
    ExpectAt(sphere.BottomCap()[0], 0, 0, -1);
    ExpectAt(sphere.BottomCap()[1], 0, r, -r);
    ExpectAt(sphere.BottomCap()[2], r * r, r * r, -r);
    // Each pair is the lower ring vertex, then the upper one.
    ExpectAt(sphere.Body()[0], 0, 1, 0);
    ExpectAt(sphere.Body()[1], 0, r, r);
    ExpectAt(sphere.Body()[18], 0, r, -r);
    ExpectAt(sphere.Body()[19], 0, 1, 0);

    // The ring closes on the very vertex it started from, so the seam
    // leaves no crack, and the quad joining the bands has no area.
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(sphere.TopCap()[1].position[axis], sphere.TopCap()[9].position[axis]);
        EXPECT_EQ(sphere.Body()[16].position[axis], sphere.Body()[0].position[axis]);
        EXPECT_EQ(sphere.Body()[16].position[axis], sphere.Body()[19].position[axis]);
    }
    for (const auto& [list, where] : {std::pair{&sphere.TopCap(), "top"}, std::pair{&sphere.BottomCap(), "bottom"},
                                      std::pair{&sphere.Body(), "body"}}) {
        for (size_t i = 0; i < list->size(); ++i)
            ExpectUnitVector((*list)[i], where, i);
    }
}

TEST(GLSphere, FewestDivisionsAndTheCutAbove239)
{
    GLSphere flattest(2, 1);
    // One stack: each cap's ring is the other pole, exactly on the axis.
    ASSERT_EQ(flattest.TopCap().size(), 4u);
    EXPECT_EQ(flattest.TopCap()[1].position[0], 0.0f);
    EXPECT_EQ(flattest.TopCap()[1].position[1], 0.0f);
    EXPECT_EQ(flattest.TopCap()[1].position[2], -1.0f);
    EXPECT_EQ(flattest.BottomCap()[2].position[2], 1.0f);
    EXPECT_TRUE(flattest.Body().empty());

    GLSphere twoStacks(6, 2);
    EXPECT_TRUE(twoStacks.Body().empty());
    ExpectAt(twoStacks.TopCap()[1], 0, 1, 0);

    GLSphere fine(300, 300);
    EXPECT_EQ(fine.TopCap().size(), 241u);
    EXPECT_EQ(fine.Body().size(), 237u * 240u * 2u);
}

}
