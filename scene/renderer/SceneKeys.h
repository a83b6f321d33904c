#pragma once

#include <array>

// The scene's keyboard, as tables: what a typed character does to the views,
// which command it then runs, and what an arrow key does.

// The digit '1' + i toggles view i and the letter 'A' + i shows view i alone,
// for the views that exist.
struct ViewKey
{
    enum class Action
    {
        None,
        ToggleView,
        ShowOnlyView,
    };

    Action action = Action::None;
    int view = -1;
};

ViewKey ViewKeyFor(int character, int viewCount);

// The command of a typed character. A character without one stops the
// animation and is not consumed.
struct KeyCommand
{
    enum class Action
    {
        StopAnimating,
        StepPlane,
        ToggleFrameRate,
        ToggleWindowSize,
        SeedToPickedPoint,
        // Taken, doing nothing.
        Consume,
        // Not taken, doing nothing.
        Ignore,
    };

    Action action = Action::StopAnimating;
    // Of a section-plane step.
    int axis = -1;
    bool forward = false;
};

KeyCommand KeyCommandFor(int character);

// An arrow key pans by a pixel with Control held and turns the scene by one
// degree without; the other navigation keys do nothing.
struct NavigationStep
{
    enum class Action
    {
        None,
        Pan,
        Rotate,
    };

    Action action = Action::None;
    int dx = 0;
    int dy = 0;
    std::array<float, 3> axis{};
    // Radians.
    float angle = 0;
};

NavigationStep NavigationStepFor(int key, int modifiers);
