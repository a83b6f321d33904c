#pragma once

// Where the zoom and image-opacity sliders stand for a model value, and the
// other way round.

inline constexpr int kZoomSliderMinimum = 15;
inline constexpr int kZoomSliderMaximum = 250;
inline constexpr int kZoomSliderStart = 40;
inline constexpr int kOpacitySliderMaximum = 100;
inline constexpr int kOpacitySliderTickStep = 10;

// The zoom truncated toward zero, within the slider's range.
int ZoomSliderPosition(float zoom);

// The image alpha in whole percents within 0 to 100. An alpha that stands
// for a whole percent counts as that percent although its float lies just
// below it (0.53f is 52.99999 percent), so that a value the slider set
// shows where it was set.
int OpacitySliderPosition(float alpha);
float ImageAlphaAt(int sliderPosition);
