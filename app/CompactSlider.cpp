/*
 * Removes the top and bottom padding of a slider's scale widget through a style rule, then drops
 * the cached best size so the next layout measures the shorter slider.
 */
#include "app/CompactSlider.h"

#include "app/WidgetCss.h"

#include <wx/slider.h>

void MakeSliderCompact(wxSlider& slider)
{
    AddWidgetCss(slider.m_scale, "scale { padding-top: 0; padding-bottom: 0; }");
    slider.InvalidateBestSize();
}
