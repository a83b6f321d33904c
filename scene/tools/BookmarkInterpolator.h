#pragma once

#include "data/Bookmark.h"
#include "gl/HermiteCurve.h"

#include <array>
#include <functional>

class BrainExpressionModel;

// Carries a window's view from one bookmark to another over a duration, one
// display-timer tick at a time, through the model's ordinary setters so that
// every listener follows. Continuous values ease along a cubic from the start
// to the target; discrete ones switch on the first tick; the target is
// applied whole at the end. While thresholds, window or clipping planes move,
// the model counts as interacting, so that the layers draw cheaply.
class BookmarkInterpolator
{
public:
    // Seconds on a monotonic clock.
    using Clock = std::function<double()>;

    // A duration of 0 or less applies the target on the first tick.
    BookmarkInterpolator(const Bookmark& from, const Bookmark& to, BrainExpressionModel* model, float duration,
                         Clock clock = {});
    // Ends the interaction: a cancelled transition stays where it was.
    virtual ~BookmarkInterpolator();
    BookmarkInterpolator(const BookmarkInterpolator&) = delete;
    BookmarkInterpolator& operator=(const BookmarkInterpolator&) = delete;

    // One tick; false once the transition has ended with the target applied.
    virtual bool Step();
    // The state at progress 0 .. 1; false, with the target applied, from 1.
    virtual bool Apply(float progress);
    // Spherical blend of quaternions x, y, z, w, not flipped to the shorter
    // arc. Where the angle gives no blend, `out` is the target and the
    // result false.
    virtual bool Slerp(const float from[4], const float to[4], float out[4], double t);

private:
    using Pair = std::array<float, 2>;
    using Triple = std::array<float, 3>;

    void ApplyDiscreteSettings();
    void ApplyBlend(float t);

    Clock clock;
    bool started = false;
    double startTime = 0;
    float duration;
    // As given: what the last tick applies.
    Bookmark target;
    // Blended between; without an upper threshold bound these hold the
    // bound the controls show.
    Bookmark from;
    Bookmark to;
    BrainExpressionModel* model;
    HermiteCurve easing{0, 1, 0, 1, 0, 0};

    float zoomChange = 0;
    Triple originChange{};
    Triple planeChange{};
    Triple seedChange{};
    Triple lowerCutChange{};
    Triple upperCutChange{};
    Pair levelChange{};
    Pair densityChange{};
    Pair windowChange{};
    bool rotationChanges = false;
    bool zoomChanges = false;
    bool originChanges = false;
    std::array<bool, 3> planeChanges{};
    bool targetPlaneShown = false;
    bool seedChanges = false;
    bool upperCutsChange = false;
    bool lowerCutsChange = false;
    bool levelChanges = false;
    bool densityChanges = false;
    bool windowChanges = false;
};
