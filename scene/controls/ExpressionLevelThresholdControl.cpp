/*
 * Connects the one-dimensional threshold control to the model's expression window, which it reads
 * and writes through the model with no state of its own.
 */
#include "scene/controls/ExpressionLevelThresholdControl.h"

#include "data/BrainExpressionModel.h"

ExpressionLevelThresholdControl::ExpressionLevelThresholdControl(SceneRenderer* renderer, const float range[2],
                                                                 Colormap* colourMap)
    : ThresholdControl1D(renderer, range, colourMap)
{
}

void ExpressionLevelThresholdControl::SetThreshold(float lower, float upper, bool)
{
    // The notify argument is ignored, and the model is always asked to notify.
    GetModel()->SetExpressionWindow(lower, upper, true);
}

void ExpressionLevelThresholdControl::GetThreshold(float out[2])
{
    GetModel()->GetExpressionWindow(out[0], out[1]);
}
