#pragma once

// What a press in the scene drags with. The values are those of the model's
// tool mode.
enum class SceneMouseTool
{
    Rotate = 0,
    Pan = 1,
    Pick = 2,
};

// The tool for a press of `button` with `modifiers` held, given the model's
// tool mode: Shift and the middle button pan, Alt and the right button swap
// picking for rotation, anything else uses the mode. A mode outside 0 to 2
// rotates.
SceneMouseTool ChooseMouseTool(int button, int modifiers, int toolMode);
