#pragma once

#include "scene/controls/ThresholdControl1D.h"

// Edits the model's expression window: the display window of the current
// data set's values (of all data sets while the common range is in use).
class ExpressionLevelThresholdControl : public ThresholdControl1D
{
public:
    // range: the data set's display range.
    ExpressionLevelThresholdControl(SceneRenderer* renderer, const float range[2], Colormap* colourMap);

    // Always tells the model's listeners.
    void SetThreshold(float lower, float upper, bool notify) override;
    void GetThreshold(float out[2]) override;
};
