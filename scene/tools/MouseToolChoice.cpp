/*
 * Maps a press to a scene tool from the button, the modifiers and the model's tool mode; only the
 * left button reads modifiers.
 */
#include "scene/tools/MouseToolChoice.h"

#include "gl/MouseListener.h"

namespace {

// Mode 1 pans and 2 picks; 0 and any other value rotate.
SceneMouseTool ToolOfMode(int toolMode)
{
    switch (toolMode) {
    case 1:
        return SceneMouseTool::Pan;
    case 2:
        return SceneMouseTool::Pick;
    default:
        return SceneMouseTool::Rotate;
    }
}

// The other of rotating and picking, for the buttons that offer it.
SceneMouseTool AlternateTool(SceneMouseTool mode)
{
    // Pan and Rotate both give Pick.
    return mode == SceneMouseTool::Pick ? SceneMouseTool::Rotate : SceneMouseTool::Pick;
}

}

SceneMouseTool ChooseMouseTool(int button, int modifiers, int toolMode)
{
    const SceneMouseTool mode = ToolOfMode(toolMode);
    switch (button) {
    case MouseButtonLeft:
        // Shift is checked first, so Shift+Alt pans.
        if (modifiers & ModifierShift)
            return SceneMouseTool::Pan;
        if (modifiers & ModifierAlt)
            return AlternateTool(mode);
        return mode;
    case MouseButtonMiddle:
        return SceneMouseTool::Pan;
    case MouseButtonRight:
        return AlternateTool(mode);
    default:
        return mode;
    }
}
