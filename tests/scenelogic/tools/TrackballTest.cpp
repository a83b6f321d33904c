/*
 * Checks the trackball in two layers. The first is the free functions, which lift two pointer
 * positions onto a sphere or hyperbola and turn them into a quaternion, compose rotations and
 * build a matrix. The second is a Trackball driven by mouse and key calls over a 200 x 100 fake
 * renderer and a model. Quaternions are compared component by component with w last, as the
 * identity {0, 0, 0, 1} shows. ComposeRotations keeps a shared count, so tests that depend on it
 * reset it first, and whether a release spins is read from the renderer's recorded animation
 * flags.
 */
#include "../SceneFakes.h"

#include "../MeshSetFixture.h"
#include "data/BrainExpressionModel.h"
#include "scene/tools/Trackball.h"
#include "scene/tools/TrackballMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One degree in radians.
constexpr float Degree = 0.017453292f;

void ExpectQuaternion(const Quaternion& expected, const Quaternion& actual, float tolerance = 1e-5f)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(expected[i], actual[i], tolerance) << "component " << i;
}

class TrackballTest : public MeshSetTest
{
protected:
    BrainExpressionModel model{atlas.get()};
    FakeSceneRenderer renderer{200, 100, &model};
    Trackball ball{&renderer};
};

TEST(TrackballMath, LiftsOntoSphereNearTheCentreAndHyperbolaBeyond)
{
    // At 0.2 from the centre the ball stands at sqrt(0.16 - 0.04) = 0.3464;
    // at 0.5 the sheet at 0.08 / 0.5 = 0.16. The chord between the lifted
    // points gives the half angle, their cross product the axis (here -y).
    float chord = std::sqrt(0.3f * 0.3f + (0.34641f - 0.16f) * (0.34641f - 0.16f));
    // 0.8 is twice the ball's radius of 0.4, whose square 0.16 appears above.
    float sinHalf = chord / 0.8f;
    Quaternion expected{0, -sinHalf, 0, std::sqrt(1 - sinHalf * sinHalf)};
    ExpectQuaternion(expected, TrackballProject(0.2f, 0, 0.5f, 0));
    // The same point twice gives no turn.
    ExpectQuaternion({0, 0, 0, 1}, TrackballProject(0.3f, -0.1f, 0.3f, -0.1f));
}

TEST(TrackballMath, ComposesAndRenormalisesEvery98thTime)
{
    // The count behind the renormalisation is shared across calls, so it is reset before the test
    // relies on it.
    ResetTrackballCompositionCount();
    Quaternion aboutZ{0, 0, std::sin(0.5f), std::cos(0.5f)};
    // Half angles add: two quaternions of half angle 0.5 compose into one of half angle 1.
    ExpectQuaternion({0, 0, std::sin(1.0f), std::cos(1.0f)}, ComposeRotations(aboutZ, aboutZ));
    // A rotation about x after one about z, worked by hand.
    Quaternion x90{std::sqrt(0.5f), 0, 0, std::sqrt(0.5f)};
    Quaternion z90{0, 0, std::sqrt(0.5f), std::sqrt(0.5f)};
    ExpectQuaternion({0.5f, 0.5f, 0.5f, 0.5f}, ComposeRotations(x90, z90));

    ResetTrackballCompositionCount();
    Quaternion twice{0, 0, 0, 2};
    // A w of 2 is not unit length; the first 97 compositions leave it untouched, the 98th divides
    // it by the sum of squares, 4, and the count then starts over.
    for (int i = 0; i < 97; ++i)
        ASSERT_EQ(2.0f, ComposeRotations({0, 0, 0, 1}, twice)[3]) << "composition " << i + 1;
    // Divided by the sum of the squares, 4.
    EXPECT_EQ(0.5f, ComposeRotations({0, 0, 0, 1}, twice)[3]);
    EXPECT_EQ(2.0f, ComposeRotations({0, 0, 0, 1}, twice)[3]);
}

TEST(TrackballMath, MatrixIsStoredInTheBallsOwnOrder)
{
    float h = std::sqrt(0.5f);
    auto m = QuaternionToMatrix({0, 0, h, h});
    // A 90 degree turn about z puts -1 at entry 1 and 1 at entry 4, which pins down the index
    // layout that QuaternionToMatrix uses.
    float expected[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected[i], m[static_cast<std::size_t>(i)], 1e-6f) << "element " << i;
}

TEST_F(TrackballTest, MapsTheRegionWithYUpwardsAndTheWholeWindowForAnEmptyOne)
{
    struct Case
    {
        int x, y, width, height;
        float scale;
        int fromX, fromY, toX, toY;
        float p1x, p1y, p2x, p2y;
    };
    // Each point is scale * (pointer - centre) / side, with y measured upwards from the window's
    // bottom, and a width of 0 or less means the whole window. In the compass case the centre is
    // (30, 30), so mouse (50, 90), which is y 10 from the bottom, gives (20 / 40, -20 / 40) =
    // (0.5, -0.5).
    const Case cases[] = {
        // Width and height 0: the whole 200 x 100 window; (100, 50) is its centre.
        {0, 0, 0, 0, 2.0f, 100, 50, 150, 50, 0, 0, 0.5f, 0},
        {0, 0, -5, 0, 2.0f, 100, 50, 100, 25, 0, 0, 0, 0.5f},
        // The right half, lower half of the window (y upwards from the bottom).
        {100, 0, 100, 50, 2.0f, 150, 75, 175, 75, 0, 0, 0.5f, 0},
        // The compass box with scale 1.
        {10, 10, 40, 40, 1.0f, 30, 70, 50, 90, 0, 0, 0.5f, -0.5f},
    };
    for (const Case& c : cases)
    {
        // Reset keeps one case's rotation from carrying into the next.
        ball.Reset();
        ball.SetRegion(c.x, c.y, c.width, c.height, c.scale);
        ball.MouseDown(MouseButtonLeft, c.fromX, c.fromY, 0, 0);
        EXPECT_TRUE(ball.MouseMove(c.toX, c.toY, 0, 5));
        Quaternion expected = TrackballProject(c.p1x, c.p1y, c.p2x, c.p2y);
        ExpectQuaternion(expected, ball.GetIncrement());
        // Starting from the identity, a single move makes the rotation equal to its increment.
        ExpectQuaternion(expected, ball.GetRotation());
        ball.MouseUp(MouseButtonLeft, c.toX, c.toY, 0, 100);
    }
}

TEST_F(TrackballTest, MovesWriteTheRotationToTheModelAndAccumulate)
{
    ball.MouseDown(MouseButtonLeft, 100, 50, 0, 0);
    ball.MouseMove(120, 50, 0, 10);
    Quaternion first = ball.GetRotation();
    ExpectQuaternion(first, {model.GetRotation()[0], model.GetRotation()[1], model.GetRotation()[2], model.GetRotation()[3]});
    ball.MouseMove(120, 50, 0, 20);
    ExpectQuaternion({0, 0, 0, 1}, ball.GetIncrement());
    ExpectQuaternion(first, ball.GetRotation());
    ball.MouseMove(140, 50, 0, 30);
    // The new increment is composed in front of the earlier rotation.
    ExpectQuaternion(ComposeRotations(ball.GetIncrement(), first), ball.GetRotation());
    EXPECT_EQ(ball.GetRotation()[3], model.GetRotation()[3]);
    auto matrix = QuaternionToMatrix(ball.GetRotation());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(matrix[static_cast<std::size_t>(i)], ball.GetMatrix()[i]);
}

TEST_F(TrackballTest, MovesWithoutAButtonOrWindowChangeNothing)
{
    // A move without a press still returns true but turns nothing.
    EXPECT_TRUE(ball.MouseMove(150, 50, 0, 10));
    ExpectQuaternion({0, 0, 0, 1}, ball.GetRotation());

    renderer.width = 0;
    renderer.height = 0;
    ball.MouseDown(MouseButtonLeft, 0, 0, 0, 0);
    // A zero-size window turns nothing and writes no NaN into the model.
    EXPECT_TRUE(ball.MouseMove(3, 4, 0, 10));
    ExpectQuaternion({0, 0, 0, 1}, ball.GetRotation());
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(std::isnan(model.GetRotation()[i]));
}

TEST_F(TrackballTest, AQuickReleaseSpinsAndASlowOneStops)
{
    struct Case
    {
        int releaseAfter;
        bool spins;
    };
    // A release 0 to 24 ms after the last move spins; one at 25 ms, or one stamped before the
    // move, stops. Each release records exactly one flag.
    for (Case c : {Case{24, true}, Case{25, false}, Case{0, true}, Case{-1, false}})
    {
        renderer.animating.clear();
        ball.MouseDown(MouseButtonLeft, 100, 50, 0, 1000);
        ball.MouseMove(110, 50, 0, 1040);
        EXPECT_TRUE(ball.MouseUp(MouseButtonLeft, 110, 50, 0, 1040 + c.releaseAfter));
        ASSERT_EQ(1u, renderer.animating.size());
        EXPECT_EQ(c.spins, renderer.animating[0]) << "released after " << c.releaseAfter << " ms";
    }
}

TEST_F(TrackballTest, ArrowKeysTurnOnceAndAltArrowsSpinTwoDegreesATick)
{
    float modelW = model.GetRotation()[3];
    float axis[3] = {2, 0, 0};
    // The axis is normalised in place. Without a spin, the ball turns by the angle but neither
    // writes the model nor starts an animation.
    ball.RotateAxisAngle(axis, Degree, false);
    EXPECT_EQ(1.0f, axis[0]);
    ExpectQuaternion({std::sin(Degree / 2), 0, 0, std::cos(Degree / 2)}, ball.GetRotation());
    EXPECT_EQ(modelW, model.GetRotation()[3]) << "the model catches up later";
    EXPECT_TRUE(renderer.animating.empty());

    ball.Reset();
    float up[3] = {0, 3, 0};
    // With spin set, the animation starts and each step turns twice the given angle: the first
    // step happens at once, and Spin takes the next and also writes the model.
    ball.RotateAxisAngle(up, Degree, true);
    ASSERT_EQ(std::vector<bool>{true}, renderer.animating);
    ExpectQuaternion({0, std::sin(Degree), 0, std::cos(Degree)}, ball.GetRotation());
    ball.Spin();
    ExpectQuaternion({0, std::sin(2 * Degree), 0, std::cos(2 * Degree)}, ball.GetRotation());
    EXPECT_NEAR(std::cos(2 * Degree), model.GetRotation()[3], 1e-6f);
}

TEST_F(TrackballTest, SetRotationReplacesTheRotationAndStillsTheStep)
{
    float modelW = model.GetRotation()[3];
    float q[4] = {0, 0, std::sin(0.25f), std::cos(0.25f)};
    // SetRotation replaces the rotation and resets the increment to the identity without writing
    // the model.
    ball.SetRotation(q);
    ExpectQuaternion({q[0], q[1], q[2], q[3]}, ball.GetRotation());
    ExpectQuaternion({0, 0, 0, 1}, ball.GetIncrement());
    EXPECT_EQ(modelW, model.GetRotation()[3]);
    // A quick click right after (no move) may start the spin, which then
    // turns nothing.
    ball.MouseDown(MouseButtonLeft, 100, 50, 0, 1000);
    ball.MouseUp(MouseButtonLeft, 100, 50, 0, 1010);
    // The increment is still the identity, so the spin turns nothing.
    ball.Spin();
    ExpectQuaternion({q[0], q[1], q[2], q[3]}, ball.GetRotation());
}

TEST_F(TrackballTest, ALostCaptureEndsTheDragWithoutASpin)
{
    ball.MouseDown(MouseButtonLeft, 100, 50, 0, 1000);
    ball.MouseMove(110, 50, 0, 1010);
    // Losing capture ends the drag without starting a spin, and later moves without a press leave
    // the rotation as it was.
    ball.MouseCaptureLost();
    EXPECT_TRUE(renderer.animating.empty());
    Quaternion turned = ball.GetRotation();
    EXPECT_TRUE(ball.MouseMove(150, 50, 0, 1020));
    ExpectQuaternion(turned, ball.GetRotation());
}

}
