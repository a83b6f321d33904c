#pragma once

#include "scene/controls/IconPixelArt.h"

// The main frame's button images, in the icon format of the GL buttons, with
// the command id as the icon's id. Null for a command without an image.
const IconPixelArt* FindToolBarPixelArt(int commandId);

// The status bar's Stop button image.
constexpr int kStopIconId = 166;
