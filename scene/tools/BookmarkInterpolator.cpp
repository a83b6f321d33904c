/*
 * Moves a model from one bookmark to another on each call to Step, which turns clock time into a
 * progress between 0 and 1 and hands it to Apply. The constructor works out every change and a
 * flag per part, so a tick sets only what differs and what the target's settings mask includes.
 * The first tick switches the discrete settings, and later ticks push eased continuous values.
 * Progress 1 applies the untouched target bookmark.
 */
#include "scene/tools/BookmarkInterpolator.h"

#include "atlas/Atlas.h"
#include "atlas/GeneColorModes.h"
#include "core/Clock.h"
#include "data/BrainExpressionModel.h"

#include <algorithm>
#include <cmath>

namespace {

// Upper threshold bounds are left unchanged only for the atlas with this id.
constexpr int kHumanAtlasId = 351;
// What the threshold controls show for "no upper bound" on the other
// atlases, so that a bound that appears or goes slides from there.
constexpr float kOpenLevelUpper = 260.0f;
// Takes the place of a density upper bound stored as -1, as the level value above does for levels.
constexpr float kOpenDensityUpper = 100.0f;
constexpr double kSmallestSine = 1e-6;

template <std::size_t N> std::array<float, N> Difference(const std::array<float, N>& to, const std::array<float, N>& from)
{
    std::array<float, N> change{};
    for (std::size_t i = 0; i < N; ++i)
        change[i] = to[i] - from[i];
    return change;
}

template <std::size_t N> bool AnyNonZero(const std::array<float, N>& values)
{
    for (float value : values) {
        if (value != 0)
            return true;
    }
    return false;
}

// Computes start + t * change per element: with start 2 and change 6, t 0.25 gives 3.5 and t 1
// gives 8, the target.
template <std::size_t N>
std::array<float, N> Blend(const std::array<float, N>& start, const std::array<float, N>& change, float t)
{
    std::array<float, N> value{};
    for (std::size_t i = 0; i < N; ++i)
        value[i] = start[i] + t * change[i];
    return value;
}

// A stored -1 marks no upper bound. Replacing it lets a level upper bound going from -1 to 200
// slide down from 260 rather than up from -1.
void OpenUpperBounds(Bookmark& bookmark)
{
    if (bookmark.levelThreshold[1] == -1.0f)
        bookmark.levelThreshold[1] = kOpenLevelUpper;
    if (bookmark.densityThreshold[1] == -1.0f)
        bookmark.densityThreshold[1] = kOpenDensityUpper;
}

// Without gene color modes, any two modes count as the same, so only a known flag mismatch stops
// the window from blending.
bool SameModeFlag(const BrainExpressionModel& model, int a, int b)
{
    const GeneColorModes* modes = model.GetAtlas()->GetGeneColorModes();
    if (!modes)
        return true;
    return modes->GetModeFlag(a) == modes->GetModeFlag(b);
}

}

BookmarkInterpolator::BookmarkInterpolator(const Bookmark& start, const Bookmark& end, BrainExpressionModel* model,
                                           float duration, Clock clock)
    : clock(clock ? std::move(clock) : Clock(CurrentTimeSeconds))
    , duration(duration)
    , target(end)
    , from(start)
    , to(end)
    , model(model)
{
    zoomChange = to.zoom - from.zoom;
    originChange = Difference(to.origin, from.origin);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        // A negative position means the plane is not placed. Unless both ends are placed, the
        // change stays 0 and that plane does not move.
        bool placed = from.mprPlanePositions[axis] >= 0 && to.mprPlanePositions[axis] >= 0;
        planeChange[axis] = placed ? to.mprPlanePositions[axis] - from.mprPlanePositions[axis] : 0.0f;
        planeChanges[axis] = planeChange[axis] != 0;
        // Plane positions blend only when the target shows at least one of the three planes.
        targetPlaneShown = targetPlaneShown || to.mprPlaneVisible[axis];
        lowerCutChange[axis] = to.cuttingPlanes[axis][0] - from.cuttingPlanes[axis][0];
        upperCutChange[axis] = to.cuttingPlanes[axis][1] - from.cuttingPlanes[axis][1];
    }
    seedChange = Difference(to.seedPosition, from.seedPosition);
    rotationChanges = from.rotation[0] != to.rotation[0] || from.rotation[1] != to.rotation[1]
        || from.rotation[2] != to.rotation[2];
    zoomChanges = zoomChange != 0;
    originChanges = AnyNonZero(originChange);
    seedChanges = AnyNonZero(seedChange);
    lowerCutsChange = AnyNonZero(lowerCutChange);
    upperCutsChange = AnyNonZero(upperCutChange);

    // This must come before the threshold differences below, so they measure from the opened
    // bounds; the differences above read no thresholds.
    if (model->GetAtlas()->GetId() != kHumanAtlasId) {
        OpenUpperBounds(from);
        OpenUpperBounds(to);
    }
    levelChange = Difference(to.levelThreshold, from.levelThreshold);
    densityChange = Difference(to.densityThreshold, from.densityThreshold);
    windowChange = Difference(to.expressionWindow, from.expressionWindow);
    levelChanges = AnyNonZero(levelChange);
    densityChanges = AnyNonZero(densityChange);
    // When the mode flags differ, the window gets no blend and is left to the first tick's
    // discrete switch.
    windowChanges = AnyNonZero(windowChange) && SameModeFlag(*model, from.geneColorMode, to.geneColorMode);

    // Only these parts put the model into the interacting state; zoom, view angle, section planes
    // and seed do not.
    if (levelChanges || densityChanges || upperCutsChange || lowerCutsChange || windowChanges)
        model->SetInteracting(true);
}

BookmarkInterpolator::~BookmarkInterpolator()
{
    model->SetInteracting(false);
}

bool BookmarkInterpolator::Step()
{
    // The first call only records the start time, so progress counts from the first tick; with
    // duration 2, a tick 0.5 s later gives 0.25.
    double now = clock();
    if (!started) {
        started = true;
        startTime = now;
        return Apply(duration > 0 ? 0.0f : 1.0f);
    }
    if (!(duration > 0))
        return Apply(1.0f);
    return Apply(static_cast<float>((now - startTime) / duration));
}

bool BookmarkInterpolator::Apply(float progress)
{
    // This applies the stored target, not the opened copy, so a bound that was -1 reaches the
    // model as -1 again.
    if (progress >= 1) {
        model->SetInteracting(false);
        target.ApplyTo(model);
        return false;
    }
    // Only an exact 0, as the first tick gives, switches the discrete settings.
    if (progress == 0)
        ApplyDiscreteSettings();
    ApplyBlend(easing.Evaluate(progress));
    return true;
}

void BookmarkInterpolator::ApplyDiscreteSettings()
{
    const int mask = to.settingsMask;
    if (mask & kBookmarkSections) {
        for (int axis = 0; axis < 3; ++axis)
            model->SetMprPlaneVisible(axis, to.mprPlaneVisible[static_cast<std::size_t>(axis)], true);
    }
    if (mask & kBookmarkExpressionFilter)
        model->SetExpressionFilter(to.expressionFilter, true);
    if (mask & kBookmarkAtlasStructures)
        model->SetAtlasStructures(to.atlasStructures, true);
    if (mask & kBookmarkThresholds) {
        model->SetGeneColorMode(to.geneColorMode, true);
        model->SetExpressionWindow(to.expressionWindow[0], to.expressionWindow[1], true);
    }
    // The seed starts at the start bookmark's position but in the target's space; the blend then
    // moves it.
    if (mask & kBookmarkSeed)
        model->SetSeed(from.seedPosition.data(), to.seedSpace, true);
}

void BookmarkInterpolator::ApplyBlend(float t)
{
    const int mask = to.settingsMask;
    if ((mask & kBookmarkZoom) && zoomChanges)
        model->SetZoom(from.zoom + t * zoomChange, true);
    if (mask & kBookmarkViewAngle) {
        if (originChanges)
            model->SetOrigin(Blend(from.origin, originChange, t).data(), true);
        if (rotationChanges) {
            float rotation[4];
            // Once Slerp reports no blend, the flag stays false and later ticks leave the rotation
            // alone until the target is applied.
            rotationChanges = Slerp(from.rotation.data(), to.rotation.data(), rotation, t);
            model->SetRotation(rotation, true);
        }
    } else {
        rotationChanges = false;
    }
    if ((mask & kBookmarkSections) && targetPlaneShown) {
        for (int axis = 0; axis < 3; ++axis) {
            auto a = static_cast<std::size_t>(axis);
            if (planeChanges[a])
                model->SetMprPlanePosition(axis, from.mprPlanePositions[a] + t * planeChange[a], true);
        }
    }
    if (mask & kBookmarkClippingPlanes) {
        // Bound 0 is the lower face and 1 the upper; a bound with no change on any axis is skipped
        // whole.
        for (int bound = 0; bound < 2; ++bound) {
            bool lower = bound == 0;
            if (lower ? !lowerCutsChange : !upperCutsChange)
                continue;
            const Triple& change = lower ? lowerCutChange : upperCutChange;
            for (int axis = 0; axis < 3; ++axis) {
                auto a = static_cast<std::size_t>(axis);
                float start = from.cuttingPlanes[a][static_cast<std::size_t>(bound)];
                model->SetCuttingPlane(axis, start + t * change[a], lower, true);
            }
        }
    }
    if (mask & kBookmarkThresholds) {
        if (levelChanges) {
            Pair level = Blend(from.levelThreshold, levelChange, t);
            model->SetExpressionLevelThreshold(level[0], level[1], true);
        }
        if (densityChanges) {
            Pair density = Blend(from.densityThreshold, densityChange, t);
            model->SetExpressionDensityThreshold(density[0], density[1], true);
        }
        if (windowChanges) {
            Pair window = Blend(from.expressionWindow, windowChange, t);
            model->SetExpressionWindow(window[0], window[1], true);
        }
    }
    if ((mask & kBookmarkSeed) && seedChanges)
        model->SetSeed(Blend(from.seedPosition, seedChange, t).data(), to.seedSpace, true);
}

bool BookmarkInterpolator::Slerp(const float start[4], const float end[4], float out[4], double t)
{
    double dot = 0;
    for (int i = 0; i < 4; ++i)
        dot += static_cast<double>(start[i]) * end[i];
    // This is the angle between the two as 4-D vectors; a dot of 0 gives theta pi/2 and a sine of
    // 1.
    double theta = std::fabs(std::acos(dot));
    double s = std::sin(theta);
    // Equal or opposite quaternions leave a sine that is 0 only in exact
    // arithmetic; dividing by what rounding leaves of it gives no rotation.
    if (!(std::fabs(s) > kSmallestSine)) {
        std::copy(end, end + 4, out);
        return false;
    }
    // These are the weights for start and end: at t 0 they are 1 and 0; at t 0.5 with theta pi/2,
    // both are about 0.707.
    double a = std::sin((1 - t) * theta) / s;
    double b = std::sin(t * theta) / s;
    double blended[4];
    double squares = 0;
    for (int i = 0; i < 4; ++i) {
        blended[i] = a * start[i] + b * end[i];
        squares += blended[i] * blended[i];
    }
    // A start of no rotation at all blends to nothing at t = 0.
    if (!(squares > 0)) {
        std::copy(end, end + 4, out);
        return false;
    }
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<float>(blended[i] / squares);
    return true;
}
