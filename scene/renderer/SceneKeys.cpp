/*
 * Translates key codes into small command records without touching the scene, so the caller
 * carries each one out. Helpers below build the plane-step, pan and rotate records.
 */
#include "scene/renderer/SceneKeys.h"

#include "gl/KeyListener.h"
#include "gl/MouseListener.h"

namespace {

// One degree in radians, the turn for each arrow press.
constexpr float OneDegree = 0.017453292f;

KeyCommand PlaneStep(int axis, bool forward)
{
    return {KeyCommand::Action::StepPlane, axis, forward};
}

NavigationStep PanStep(int dx, int dy)
{
    return {NavigationStep::Action::Pan, dx, dy, {}, 0};
}

NavigationStep RotateStep(std::array<float, 3> axis, float angle)
{
    return {NavigationStep::Action::Rotate, 0, 0, axis, angle};
}

}

ViewKey ViewKeyFor(int character, int viewCount)
{
    // With 3 views, '3' gives view 2 and '4' gives none; characters below '1' or 'A' fail the
    // first test.
    if (character >= '1' && character - '1' < viewCount)
        return {ViewKey::Action::ToggleView, character - '1'};
    if (character >= 'A' && character - 'A' < viewCount)
        return {ViewKey::Action::ShowOnlyView, character - 'A'};
    return {};
}

KeyCommand KeyCommandFor(int character)
{
    switch (character) {
    // Each axis has a key pair, forward first: ] and [ for axis 0, / and ' for 1, = and - for 2.
    case ']':
        return PlaneStep(0, true);
    case '[':
        return PlaneStep(0, false);
    case '/':
        return PlaneStep(1, true);
    case '\'':
        return PlaneStep(1, false);
    case '=':
        return PlaneStep(2, true);
    case '-':
        return PlaneStep(2, false);
    case 'R':
    case 'r':
        return {KeyCommand::Action::ToggleFrameRate};
    case 'W':
    case 'w':
        return {KeyCommand::Action::ToggleWindowSize};
    // Only lowercase g seeds; uppercase G falls to the default and stops animation.
    case 'g':
        return {KeyCommand::Action::SeedToPickedPoint};
    case 's':
    case 'S':
        return {KeyCommand::Action::Consume};
    case 'e':
    case 'm':
        return {KeyCommand::Action::Ignore};
    default:
        return {KeyCommand::Action::StopAnimating};
    }
}

NavigationStep NavigationStepFor(int key, int modifiers)
{
    // Only the Control bit counts; other modifier bits are ignored.
    const bool pan = (modifiers & ModifierControl) != 0;
    switch (key) {
    // Up and Down turn about x, Left and Right about y; Up and Left take the positive angle.
    case NavigationKeyUp:
        return pan ? PanStep(0, 1) : RotateStep({1, 0, 0}, OneDegree);
    case NavigationKeyDown:
        return pan ? PanStep(0, -1) : RotateStep({1, 0, 0}, -OneDegree);
    case NavigationKeyLeft:
        return pan ? PanStep(-1, 0) : RotateStep({0, 1, 0}, OneDegree);
    case NavigationKeyRight:
        return pan ? PanStep(1, 0) : RotateStep({0, 1, 0}, -OneDegree);
    default:
        return {};
    }
}
