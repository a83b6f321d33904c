#pragma once

class wxSlider;

// Takes away the padding that the GTK theme puts above and below a slider,
// so that a horizontal slider fits a bar that is only a little taller than
// its thumb; padded, its trough gets no height at all there.
void MakeSliderCompact(wxSlider& slider);
