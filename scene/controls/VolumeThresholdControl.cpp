/*
 * Routes the bar's window to one of two model thresholds: while the control has a colour map it
 * reads and writes the seed threshold, and without one the volume threshold.
 */
#include "scene/controls/VolumeThresholdControl.h"

#include "data/BrainExpressionModel.h"

namespace {

constexpr float DefaultRange[2] = {0, 255};

}

VolumeThresholdControl::VolumeThresholdControl(SceneRenderer* renderer, Colormap* colourMap)
    : ThresholdControl1D(renderer, DefaultRange, colourMap)
{
}

void VolumeThresholdControl::SetThreshold(float lower, float upper, bool notify)
{
    // GetThreshold makes the same test, so reads and writes always reach the same threshold.
    if (GetColormap())
        GetModel()->SetSeedThreshold(lower, upper, notify);
    else
        GetModel()->SetVolumeThreshold(lower, upper, notify);
}

void VolumeThresholdControl::GetThreshold(float out[2])
{
    const float* threshold = GetColormap() ? GetModel()->GetSeedThreshold() : GetModel()->GetVolumeThreshold();
    out[0] = threshold[0];
    out[1] = threshold[1];
}
