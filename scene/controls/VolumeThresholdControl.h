#pragma once

#include "scene/controls/ThresholdControl1D.h"

// Edits the display range of the atlas volume rendering, or, once it has a
// colour map, that of the seed-based layer.
class VolumeThresholdControl : public ThresholdControl1D
{
public:
    // Starts on the range (0, 255); the renderer sets the real one.
    VolumeThresholdControl(SceneRenderer* renderer, Colormap* colourMap);

    void SetThreshold(float lower, float upper, bool notify) override;
    void GetThreshold(float out[2]) override;
};
