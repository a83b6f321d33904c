#pragma once

class BrainExpressionModel;

// The numbered changes of a BrainExpressionModel, with what the parameter
// holds where it holds anything.
inline constexpr int kEventExpressionFilterChanged = 1;
inline constexpr int kEventAtlasStructuresChanged = 2;
// The index of the new data set.
inline constexpr int kEventGeneAdded = 3;
// The index of the data set, sent while it is still in the model.
inline constexpr int kEventGeneRemoved = 4;
// The axis.
inline constexpr int kEventMprPlaneMoved = 5;
inline constexpr int kEventMprPlaneVisibilityChanged = 6;
// The new style.
inline constexpr int kEventMeshDisplayStyleChanged = 7;
// The new mode, or 0 when the common range was reapplied.
inline constexpr int kEventGeneColorModeChanged = 8;
// The new location.
inline constexpr int kEventCompassLocationChanged = 9;
inline constexpr int kEventRotationChanged = 10;
inline constexpr int kEventOriginChanged = 11;
// The new zoom truncated.
inline constexpr int kEventZoomChanged = 12;
// The axis.
inline constexpr int kEventCuttingPlaneMoved = 13;
// 1 or 0, the new flag.
inline constexpr int kEventCuttingPlanesVisibilityChanged = 14;
// 0 when the seed moved; 1 or 0 when it was shown or hidden.
inline constexpr int kEventSeedChanged = 15;
// The data-set index.
inline constexpr int kEventGeneColorChanged = 16;
// The data-set index.
inline constexpr int kEventGeneVisibilityChanged = 17;
inline constexpr int kEventProbeChanged = 18;
inline constexpr int kEventCurrentGeneChanged = 19;
inline constexpr int kEventHighlightedStructureChanged = 20;
inline constexpr int kEventViewReset = 21;
inline constexpr int kEventRefreshRequested = 22;
inline constexpr int kEventImageAlphaChanged = 23;
inline constexpr int kEventAnnotationAlphaChanged = 24;
inline constexpr int kEventExpressionThresholdChanged = 25;
inline constexpr int kEventThresholdControlsVisibilityChanged = 26;
inline constexpr int kEventSeedThresholdChanged = 27;
inline constexpr int kEventVolumeThresholdChanged = 28;
inline constexpr int kEventExpressionWindowChanged = 29;
inline constexpr int kEventAtlasImageModeChanged = 30;

// Told of every change of a model, synchronously and in registration order.
// A listener may add or remove listeners, change the model or delete it
// while it is told; it must not throw, and it unregisters before it goes.
class BrainExpressionModelListener
{
public:
    virtual ~BrainExpressionModelListener() = default;
    // Event numbers this listener does not know are to be ignored.
    virtual void OnModelChanged(int event, BrainExpressionModel* model, int param) = 0;
};
