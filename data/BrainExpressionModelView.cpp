/*
 * Holds a window's view parameters: section planes, the clipping box, camera, thresholds,
 * expression windows and display values. Each setter clamps or orders its input and tells the
 * listeners when asked. ResetView and ResetViewSettings restore the defaults through the ordinary
 * setters with notification on, checking after each one that no listener has deleted the model.
 */
#include "data/BrainExpressionModel.h"

#include "atlas/Atlas.h"
#include "core/FloatLimits.h"
#include "data/BrainExpressionModelListener.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The range SetZoom clamps to; the default is what ResetView restores.
constexpr float kMinimumZoom = 15.0f;
constexpr float kMaximumZoom = 250.0f;
constexpr float kDefaultZoom = 40.0f;

bool IsAxis(int axis)
{
    return axis >= 0 && axis <= 2;
}

}

void BrainExpressionModel::SetMprPlanePosition(int axis, float position, bool notify)
{
    if (!IsAxis(axis))
        throw std::invalid_argument("Invalid MPR plane specified.");
    // Clamped to 0 to 1 and told on every call, even when unchanged, with the axis as parameter.
    mprPlanePositions[static_cast<std::size_t>(axis)] = ClampFloat(position, 0.0f, 1.0f);
    if (notify)
        NotifyListeners(kEventMprPlaneMoved, axis);
}

float BrainExpressionModel::GetMprPlanePosition(int axis) const
{
    return IsAxis(axis) ? mprPlanePositions[static_cast<std::size_t>(axis)] : 0.0f;
}

void BrainExpressionModel::SetMprPlaneVisible(int axis, bool visible, bool notify)
{
    // An invalid axis is ignored here, whereas the position setter throws.
    if (!IsAxis(axis) || mprPlaneVisible[static_cast<std::size_t>(axis)] == visible)
        return;
    mprPlaneVisible[static_cast<std::size_t>(axis)] = visible;
    if (notify)
        NotifyListeners(kEventMprPlaneVisibilityChanged, 0);
}

bool BrainExpressionModel::IsMprPlaneVisible(int axis) const
{
    // Short-circuits, so an invalid axis, including -1 from AxisOfPlane, reads as hidden.
    return IsAxis(axis) && mprPlaneVisible[static_cast<std::size_t>(axis)];
}

int BrainExpressionModel::AxisOfPlane(int plane) const
{
    // The mapping is the atlas's own table of three entries.
    if (!IsAxis(plane))
        return -1;
    // The mapped value is checked too, so a mapping outside 0 to 2 yields -1.
    int axis = atlas->GetPlaneMapping(plane);
    return IsAxis(axis) ? axis : -1;
}

void BrainExpressionModel::SetSectionPlaneVisible(int plane, bool visible, bool notify)
{
    int axis = AxisOfPlane(plane);
    if (axis >= 0)
        SetMprPlaneVisible(axis, visible, notify);
}

bool BrainExpressionModel::IsSectionPlaneVisible(int plane) const
{
    return IsMprPlaneVisible(AxisOfPlane(plane));
}

void BrainExpressionModel::SetCuttingPlane(int axis, float value, bool lower, bool notify)
{
    if (!IsAxis(axis))
        throw std::invalid_argument("Invalid cutting plane specified.");
    Range& bounds = cuttingPlanes[static_cast<std::size_t>(axis)];
    // Clamped first, so the gap is applied to a value within 0 to 1.
    value = ClampFloat(value, 0.0f, 1.0f);
    // A bound of 0 on the other side imposes nothing.
    if (lower && bounds[1] > 0.0f && !(value < bounds[1] - cuttingPlaneGap))
        value = bounds[1] - cuttingPlaneGap;
    // Mirrors the lower case: with a lower bound of 0.3, a new upper of 0.2 becomes 0.3001.
    if (!lower && bounds[0] > 0.0f && !(bounds[0] + cuttingPlaneGap < value))
        value = bounds[0] + cuttingPlaneGap;
    float& bound = bounds[lower ? 0 : 1];
    // Compared after the adjustment, so a request that ends on the stored bound is silent.
    if (bound == value)
        return;
    bound = value;
    if (notify)
        NotifyListeners(kEventCuttingPlaneMoved, axis);
}

float BrainExpressionModel::GetCuttingPlane(int axis, bool lower) const
{
    if (!IsAxis(axis))
        throw std::invalid_argument("Invalid cutting plane specified.");
    return cuttingPlanes[static_cast<std::size_t>(axis)][lower ? 0 : 1];
}

void BrainExpressionModel::SetCuttingPlanesVisible(bool visible, bool notify)
{
    if (cuttingPlanesVisible == visible)
        return;
    cuttingPlanesVisible = visible;
    if (notify)
        NotifyListeners(kEventCuttingPlanesVisibilityChanged, visible ? 1 : 0);
}

void BrainExpressionModel::SetRotation(const float quaternion[4], bool notify)
{
    // Copied as given, with no normalisation, and told on every call.
    std::copy(quaternion, quaternion + 4, rotation.begin());
    if (notify)
        NotifyListeners(kEventRotationChanged, 0);
}

void BrainExpressionModel::SetOrigin(const float offset[3], bool notify)
{
    // Copied as given and told on every call, like the rotation.
    std::copy(offset, offset + 3, origin.begin());
    if (notify)
        NotifyListeners(kEventOriginChanged, 0);
}

void BrainExpressionModel::SetZoom(float value, bool notify)
{
    // For example, 300 becomes 250 and 10 becomes 15; an unchanged result tells nobody.
    value = ClampFloat(value, kMinimumZoom, kMaximumZoom);
    if (value == zoom)
        return;
    zoom = value;
    if (notify)
        NotifyListeners(kEventZoomChanged, TruncateToInt(zoom));
}

bool BrainExpressionModel::StoreThreshold(Range& threshold, float lower, float upper)
{
    // A negative lower bound becomes 0.
    lower = std::max(lower, 0.0f);
    // An upper bound below 0 stands for none.
    if (lower > upper && upper >= 0.0f)
        lower = upper;
    // An exact float comparison decides whether anything is told.
    if (threshold == Range{lower, upper})
        return false;
    threshold = {lower, upper};
    return true;
}

void BrainExpressionModel::SetExpressionLevelThreshold(float lower, float upper, bool notify)
{
    if (StoreThreshold(levelThreshold, lower, upper) && notify)
        NotifyListeners(kEventExpressionThresholdChanged, 0);
}

void BrainExpressionModel::GetExpressionLevelThreshold(float& lower, float& upper) const
{
    lower = levelThreshold[0];
    upper = levelThreshold[1];
}

void BrainExpressionModel::SetExpressionDensityThreshold(float lower, float upper, bool notify)
{
    if (StoreThreshold(densityThreshold, lower, upper) && notify)
        NotifyListeners(kEventExpressionThresholdChanged, 0);
}

void BrainExpressionModel::GetExpressionDensityThreshold(float& lower, float& upper) const
{
    lower = densityThreshold[0];
    upper = densityThreshold[1];
}

void BrainExpressionModel::SetVolumeThreshold(float lower, float upper, bool notify)
{
    if (StoreThreshold(volumeThreshold, lower, upper) && notify)
        NotifyListeners(kEventVolumeThresholdChanged, 0);
}

void BrainExpressionModel::SetSeedThreshold(float lower, float upper, bool notify)
{
    if (StoreThreshold(seedThreshold, lower, upper) && notify)
        NotifyListeners(kEventSeedThresholdChanged, 0);
}

void BrainExpressionModel::SetThresholdControlsVisible(bool visible, bool notify)
{
    if (thresholdControlsVisible == visible)
        return;
    thresholdControlsVisible = visible;
    if (notify)
        NotifyListeners(kEventThresholdControlsVisibilityChanged, 0);
}

void BrainExpressionModel::SetExpressionWindow(float lower, float upper, bool notify)
{
    // Writes whichever window GetExpressionWindow reads and leaves the other untouched.
    Range& window = commonRange ? commonWindow : perGeneWindow;
    // Unlike the thresholds, a negative lower bound is kept; a reversed pair such as (8, 3)
    // becomes (3, 3).
    if (lower > upper)
        lower = upper;
    if (window == Range{lower, upper})
        return;
    window = {lower, upper};
    if (notify)
        NotifyListeners(kEventExpressionWindowChanged, 0);
}

void BrainExpressionModel::GetExpressionWindow(float& lower, float& upper) const
{
    const float* window = GetExpressionWindow();
    lower = window[0];
    upper = window[1];
}

const float* BrainExpressionModel::GetExpressionWindow() const
{
    return commonRange ? commonWindow.data() : perGeneWindow.data();
}

void BrainExpressionModel::SetImageAlpha(float alpha, bool notify)
{
    // An exact comparison: any different float, even one out of range, is stored and told.
    if (imageAlpha == alpha)
        return;
    imageAlpha = alpha;
    if (notify)
        NotifyListeners(kEventImageAlphaChanged, 0);
}

void BrainExpressionModel::SetAnnotationAlpha(float alpha, bool notify)
{
    if (annotationAlpha == alpha)
        return;
    annotationAlpha = alpha;
    if (notify)
        NotifyListeners(kEventAnnotationAlphaChanged, 0);
}

void BrainExpressionModel::SetCompassLocation(int location, bool notify)
{
    if (compassLocation == location)
        return;
    compassLocation = location;
    if (notify)
        NotifyListeners(kEventCompassLocationChanged, location);
}

void BrainExpressionModel::SetMeshDisplayStyle(int style, bool notify)
{
    if (meshDisplayStyle == style)
        return;
    meshDisplayStyle = style;
    if (notify)
        NotifyListeners(kEventMeshDisplayStyleChanged, style);
}

void BrainExpressionModel::SetAtlasImageMode(int mode, bool notify)
{
    if (atlasImageMode == mode)
        return;
    atlasImageMode = mode;
    // The parameter is 0 here, unlike the compass and mesh setters, which pass the new value.
    if (notify)
        NotifyListeners(kEventAtlasImageModeChanged, 0);
}

void BrainExpressionModel::SetPickedPoint(const float point[3])
{
    // Stored without telling anyone.
    std::copy(point, point + 3, pickedPoint.begin());
}

void BrainExpressionModel::RequestRefresh()
{
    // Always tells; this call takes no flag.
    NotifyListeners(kEventRefreshRequested, 0);
}

void BrainExpressionModel::ResetView()
{
    // Set directly and not told by itself; listeners learn of it from the view-reset event sent
    // last.
    zoom = kDefaultZoom;
    std::weak_ptr<char> alive = lifetime;
    ResetViewSettings();
    if (!alive.expired())
        NotifyListeners(kEventViewReset, 0);
}

void BrainExpressionModel::ResetViewSettings()
{
    std::weak_ptr<char> alive = lifetime;
    for (int axis = 0; axis < 3; ++axis) {
        // The lower bound goes first: once it is 0 it imposes nothing, so the upper bound then
        // reaches exactly 1.
        SetCuttingPlane(axis, 0.0f, true, true);
        if (alive.expired())
            return;
        SetCuttingPlane(axis, 1.0f, false, true);
        if (alive.expired())
            return;
        auto a = static_cast<std::size_t>(axis);
        // Section positions, the seed and the rotation are written directly, without telling; the
        // identity rotation written here is replaced by the atlas's default just after.
        mprPlanePositions[a] = 0.5f;
        rotation[a] = 0.0f;
        // The seed stays with a probed point.
        if (!probeExpressor)
            seedPosition[a] = 0.5f;
    }
    rotation[3] = 1.0f;
    SetRotation(atlas->GetDefaultRotation(), true);
    if (alive.expired())
        return;
    // The origin is reset without telling; the other defaults go through setters that tell only
    // when the value changes.
    origin = {0.0f, 0.0f, 0.0f};
    SetExpressionDensityThreshold(15.0f, -1.0f, true);
    if (alive.expired())
        return;
    SetVolumeThreshold(30.0f, 250.0f, true);
    if (alive.expired())
        return;
    SetSeedThreshold(0.0f, 255.0f, true);
    if (alive.expired())
        return;
    // Microarray levels are log2 values; the others are 8-bit intensities.
    if (atlas->IsHumanAtlas()) {
        // On the human atlas the level threshold is (0, 0) and the per-gene window 2 to 10;
        // elsewhere the upper bound is -1 and the window 0 to 255.
        SetExpressionLevelThreshold(0.0f, 0.0f, true);
        perGeneWindow = {2.0f, 10.0f};
    } else {
        SetExpressionLevelThreshold(0.0f, -1.0f, true);
        perGeneWindow = {0.0f, 255.0f};
    }
    if (alive.expired())
        return;
    // Both windows are written directly; the common-range setter is then called with the unchanged
    // flag and notification on.
    commonWindow = {-2.5f, 2.5f};
    SetCommonExpressionRange(commonRange, true);
}
