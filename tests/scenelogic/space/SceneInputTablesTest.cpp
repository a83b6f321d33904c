/*
 * Table tests for how input and scene state are turned into actions. They cover the mouse tool for
 * each button, modifier and tool mode, when a bookmark can be animated, and the key tables for
 * views, commands and arrow navigation. A local copy of the model transform checks that
 * CentringOrigin puts a point at the centre, and the MeshSetTest fixture supplies structures for
 * the ancestry text. Each test loops over a case array and prints the inputs on failure.
 */
#include "../MeshSetFixture.h"

#include "data/Bookmark.h"
#include "gl/KeyListener.h"
#include "gl/MouseListener.h"
#include "scene/renderer/SceneKeys.h"
#include "scene/space/CentringOrigin.h"
#include "scene/space/StructureAncestry.h"
#include "scene/tools/AnimatableBookmark.h"
#include "scene/tools/MouseToolChoice.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Short aliases keep the three-mode tool columns readable in the rows below.
constexpr SceneMouseTool Rotate = SceneMouseTool::Rotate;
constexpr SceneMouseTool Pan = SceneMouseTool::Pan;
constexpr SceneMouseTool Pick = SceneMouseTool::Pick;

// From the rows: Shift on the left button gives Pan in every mode, even with Alt. The middle
// button always pans. Control does not change the left button. Alt on the left button and the
// right button both swap picking and rotating: Pick in modes 0 and 1, Rotate in mode 2.
TEST(ChooseMouseTool, FollowsButtonModifiersAndToolMode)
{
    struct Case
    {
        int button;
        int modifiers;
        // The tool for tool modes 0 (rotate), 1 (pan) and 2 (pick).
        std::array<SceneMouseTool, 3> tools;
    };
    const Case cases[] = {
        {MouseButtonLeft, 0, {Rotate, Pan, Pick}},
        {MouseButtonLeft, ModifierControl, {Rotate, Pan, Pick}},
        {MouseButtonLeft, ModifierShift, {Pan, Pan, Pan}},
        {MouseButtonLeft, ModifierShift | ModifierAlt, {Pan, Pan, Pan}},
        {MouseButtonLeft, ModifierAlt, {Pick, Pick, Rotate}},
        {MouseButtonMiddle, 0, {Pan, Pan, Pan}},
        {MouseButtonMiddle, ModifierAlt, {Pan, Pan, Pan}},
        {MouseButtonRight, 0, {Pick, Pick, Rotate}},
        {MouseButtonRight, ModifierShift, {Pick, Pick, Rotate}},
    };
    // Every case is checked in all three tool modes, indexing the expected tools by mode.
    for (const Case& c : cases)
        for (int mode = 0; mode < 3; ++mode)
            EXPECT_EQ(ChooseMouseTool(c.button, c.modifiers, mode), c.tools[mode])
                << "button " << c.button << ", modifiers " << c.modifiers << ", mode " << mode;
}

// From the rows: view angle, zoom, clipping planes, thresholds or seed each make a bookmark
// animatable alone, while expression filter and atlas structures do not. With the sections bit, -1
// means an unplaced plane and 0 counts as placed. Only the first or third plane counts.
TEST(IsAnimatableBookmark, NeedsABlendedPartOrAPlacedFirstOrThirdPlane)
{
    struct Case
    {
        int mask;
        std::array<float, 3> planes;
        bool animatable;
    };
    const Case cases[] = {
        {0, {0.5f, 0.5f, 0.5f}, false},
        {kBookmarkExpressionFilter | kBookmarkAtlasStructures, {0.5f, 0.5f, 0.5f}, false},
        {kBookmarkViewAngle, {-1, -1, -1}, true},
        {kBookmarkZoom, {-1, -1, -1}, true},
        {kBookmarkClippingPlanes, {-1, -1, -1}, true},
        {kBookmarkThresholds, {-1, -1, -1}, true},
        {kBookmarkSeed, {-1, -1, -1}, true},
        {kBookmarkSections, {0, -1, -1}, true},
        {kBookmarkSections, {-1, -1, 0.2f}, true},
        // The second axis alone is applied at once.
        {kBookmarkSections, {-1, 0.7f, -1}, false},
        {kBookmarkSections, {-1, -1, -1}, false},
        // Positions without the sections bit count for nothing.
        {kBookmarkAtlasStructures, {0.5f, -1, 0.5f}, false},
    };
    for (const Case& c : cases) {
        // The bookmark is built from a name and the case's mask, then its plane positions are
        // overwritten with the case's values.
        Bookmark bookmark("b", c.mask);
        bookmark.mprPlanePositions = c.planes;
        EXPECT_EQ(IsAnimatableBookmark(bookmark), c.animatable) << "mask " << c.mask;
    }
}

// Digits from '1' toggle view digit minus one, and capitals from 'A' show only view letter minus
// 'A'. Letters or digits past the view count, '0' and lower case give None. 'R' with one view is
// past the count, so it is None here.
TEST(SceneKeys, DigitsToggleAndCapitalsIsolateTheViewsThatExist)
{
    struct Case
    {
        int character;
        int viewCount;
        ViewKey::Action action;
        int view;
    };
    const Case cases[] = {
        {'1', 1, ViewKey::Action::ToggleView, 0},
        {'3', 3, ViewKey::Action::ToggleView, 2},
        {'4', 3, ViewKey::Action::None, -1},
        {'0', 3, ViewKey::Action::None, -1},
        {'A', 1, ViewKey::Action::ShowOnlyView, 0},
        {'C', 3, ViewKey::Action::ShowOnlyView, 2},
        {'D', 3, ViewKey::Action::None, -1},
        {'a', 3, ViewKey::Action::None, -1},
        {'R', 1, ViewKey::Action::None, -1},
    };
    for (const Case& c : cases) {
        const ViewKey key = ViewKeyFor(c.character, c.viewCount);
        EXPECT_EQ(key.action, c.action) << static_cast<char>(c.character) << " of " << c.viewCount;
        // The view index is compared only when there is an action; None rows carry -1, which is
        // not checked.
        if (c.action != ViewKey::Action::None) {
            EXPECT_EQ(key.view, c.view) << static_cast<char>(c.character);
        }
    }
}

// Three key pairs step the planes: ']' and '[' for axis 0, '/' and '\'' for axis 1, '=' and '-'
// for axis 2, the first of each forward. R and W work in either case. Lower-case 'g' seeds at the
// picked point, but 'G' only stops animating. 's' and 'S' are consumed, and 'e' and 'm' are
// ignored. Any other character in the table, including 'E', digits, capitals and space, stops
// animating.
TEST(SceneKeys, CharacterCommands)
{
    using Action = KeyCommand::Action;
    struct Case
    {
        int character;
        Action action;
        int axis;
        bool forward;
    };
    const Case cases[] = {
        {']', Action::StepPlane, 0, true},
        {'[', Action::StepPlane, 0, false},
        {'/', Action::StepPlane, 1, true},
        {'\'', Action::StepPlane, 1, false},
        {'=', Action::StepPlane, 2, true},
        {'-', Action::StepPlane, 2, false},
        {'R', Action::ToggleFrameRate, -1, false},
        {'r', Action::ToggleFrameRate, -1, false},
        {'W', Action::ToggleWindowSize, -1, false},
        {'w', Action::ToggleWindowSize, -1, false},
        {'g', Action::SeedToPickedPoint, -1, false},
        {'G', Action::StopAnimating, -1, false},
        {'s', Action::Consume, -1, false},
        {'S', Action::Consume, -1, false},
        {'e', Action::Ignore, -1, false},
        {'m', Action::Ignore, -1, false},
        {'E', Action::StopAnimating, -1, false},
        {'1', Action::StopAnimating, -1, false},
        {'A', Action::StopAnimating, -1, false},
        {' ', Action::StopAnimating, -1, false},
    };
    for (const Case& c : cases) {
        const KeyCommand command = KeyCommandFor(c.character);
        EXPECT_EQ(command.action, c.action) << static_cast<char>(c.character);
        // Axis and direction mean something only for plane steps, so other actions are not checked
        // on them.
        if (c.action == Action::StepPlane) {
            EXPECT_EQ(command.axis, c.axis) << static_cast<char>(c.character);
            EXPECT_EQ(command.forward, c.forward) << static_cast<char>(c.character);
        }
    }
}

// Control with an arrow pans one unit: up gives dy 1 and left gives dx -1, with or without Alt.
// Without Control, up and down rotate about x and left and right about y, by one degree. Up and
// left give the positive angle. Page Up and Home give None, even with Control.
TEST(SceneKeys, ArrowsPanWithControlAndTurnByADegreeWithout)
{
    using Action = NavigationStep::Action;
    // One degree in radians, pi / 180, as a float.
    constexpr float degree = 0.017453292f;
    struct Case
    {
        int key;
        int modifiers;
        Action action;
        int dx;
        int dy;
        std::array<float, 3> axis;
        float angle;
    };
    const Case cases[] = {
        {NavigationKeyUp, ModifierControl, Action::Pan, 0, 1, {}, 0},
        {NavigationKeyDown, ModifierControl, Action::Pan, 0, -1, {}, 0},
        {NavigationKeyLeft, ModifierControl | ModifierAlt, Action::Pan, -1, 0, {}, 0},
        {NavigationKeyRight, ModifierControl, Action::Pan, 1, 0, {}, 0},
        {NavigationKeyUp, 0, Action::Rotate, 0, 0, {1, 0, 0}, degree},
        {NavigationKeyDown, ModifierAlt, Action::Rotate, 0, 0, {1, 0, 0}, -degree},
        {NavigationKeyLeft, ModifierShift, Action::Rotate, 0, 0, {0, 1, 0}, degree},
        {NavigationKeyRight, 0, Action::Rotate, 0, 0, {0, 1, 0}, -degree},
        {NavigationKeyPageUp, 0, Action::None, 0, 0, {}, 0},
        {NavigationKeyHome, ModifierControl, Action::None, 0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        const NavigationStep step = NavigationStepFor(c.key, c.modifiers);
        EXPECT_EQ(step.action, c.action) << "key " << c.key;
        EXPECT_EQ(step.dx, c.dx) << "key " << c.key;
        EXPECT_EQ(step.dy, c.dy) << "key " << c.key;
        // The whole axis array is compared, so pan and None steps must leave it at zero, as the
        // empty {} rows expect.
        EXPECT_EQ(step.axis, c.axis) << "key " << c.key;
        EXPECT_FLOAT_EQ(step.angle, c.angle) << "key " << c.key;
    }
}

// Where the view's model transform puts a voxel position: translate by the
// origin, the space transform (OpenGL order), flip y and z, centre by half
// the dimensions.
std::array<float, 3> PlacedByModelTransform(const std::array<float, 3>& origin, const float transform[16],
                                            const unsigned dimensions[3], const float point[3])
{
    // Example for dimensions {7, 5, 9} and point (0, 0, 0): centred is (-3.5, 2.5, 4.5).
    const float centred[3] = {point[0] - 0.5f * static_cast<float>(dimensions[0]),
                              -(point[1] - 0.5f * static_cast<float>(dimensions[1])),
                              -(point[2] - 0.5f * static_cast<float>(dimensions[2]))};
    std::array<float, 3> placed{};
    // Column-major: column j of the 3x3 part is transform[4j] to transform[4j + 2], and the
    // translation is transform[12] to transform[14]. So placed = origin + translation + M ×
    // centred.
    for (int i = 0; i < 3; ++i)
        placed[i] = origin[i] + transform[12 + i] + transform[i] * centred[0] + transform[4 + i] * centred[1]
                    + transform[8 + i] * centred[2];
    return placed;
}

// CentringOrigin must give the origin that cancels the translation and M × centred, so the point
// lands at (0, 0, 0). Because turned is not symmetric, a transposed product would fail this test.
TEST(CentringOrigin, PutsThePointWhereTheModelTransformHasItsCentre)
{
    const unsigned odd[3] = {7, 5, 9};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Column-major: x to -z, y to x, z to y, shifted; not its own transpose.
    const float turned[16] = {0, 0, -1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 4, -3, 2, 1};
    const float scaled[16] = {25, 0, 0, 0, 0, 25, 0, 0, 0, 0, 50, 0, 0, 0, 0, 1};
    const float points[][3] = {{3.5f, 2.5f, 4.5f}, {0, 0, 0}, {6.25f, 1, 8}};
    for (const float* transform : {identity, turned, scaled}) {
        for (const auto& point : points) {
            const std::array<float, 3> placed =
                PlacedByModelTransform(CentringOrigin(point, odd, transform), transform, odd, point);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(placed[i], 0, 1e-4) << "axis " << i << " of (" << point[0] << ", " << point[1] << ", "
                                                << point[2] << ")";
        }
    }
}

// The checks are exact, so half of 5, 7 and 9 must stay 2.5, 3.5 and 4.5. The corner centres to
// (-2.5, 3.5, 4.5), and the origin is its negation.
TEST(CentringOrigin, HalvesOddDimensionsWithoutRounding)
{
    const unsigned odd[3] = {5, 7, 9};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float middle[3] = {2.5f, 3.5f, 4.5f};
    EXPECT_EQ(CentringOrigin(middle, odd, identity), (std::array<float, 3>{0, 0, 0}));
    const float corner[3] = {0, 0, 0};
    EXPECT_EQ(CentringOrigin(corner, odd, identity), (std::array<float, 3>{2.5f, -3.5f, -4.5f}));
}

using StructureAncestry = MeshSetTest;

// One line per level from the root down to the structure, each indented two more spaces, as name
// then acronym in parentheses. Lines are joined by newlines with none after the last. The root
// alone gives one line, and null gives an empty string.
TEST_F(StructureAncestry, ListsTheChainFromTheRootWithTwoSpacesALevel)
{
    EXPECT_EQ(StructureAncestryText(Structure("MO1-3")), "Brain (BRN)\n"
                                                         "  Cerebral cortex (CTX)\n"
                                                         "    Isocortex (ISO)\n"
                                                         "      Motor area (MO)\n"
                                                         "        Motor area, layers 1-3 (MO1-3)");
    EXPECT_EQ(StructureAncestryText(Structure("BRN")), "Brain (BRN)");
    EXPECT_EQ(StructureAncestryText(nullptr), "");
}

}
