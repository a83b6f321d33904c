/*
 * Removes the vertical padding of a wxSlider's GTK scale, then makes wx recompute the slider's
 * best size.
 */
#include "app/widgets/CompactSlider.h"

#include "app/widgets/WidgetCss.h"

#include <wx/slider.h>

void MakeSliderCompact(wxSlider& slider)
{
    AddWidgetCss(slider.m_scale, "scale { padding-top: 0; padding-bottom: 0; }");
    slider.InvalidateBestSize();
}
