#pragma once

#include "gl/GLTexture.h"
#include "gl/GLTextureButton.h"
#include "gl/MouseListener.h"

#include <array>
#include <memory>

class SceneRenderer;

// The small bar drawn over the section image: a close button that hides
// the image, an expand button that opens it in the web viewer (only while an
// image is shown), and three cells that choose the model's atlas image mode.
// Positions are window coordinates, y upwards. A press on a button or an
// available cell starts a gesture that the release completes where it began.
class ImageControlBar : public MouseListener
{
public:
    static constexpr int ModeCount = 3;

    ImageControlBar() = default;

    bool MouseDown(int button, int x, int y, int modifiers, int time) override;
    bool MouseUp(int button, int x, int y, int modifiers, int time) override;
    // True when the bar's look changed, which is when the renderer repaints.
    bool MouseMove(int x, int y, int modifiers, int time) override;

    // Makes the buttons and loads the icons: a context must be current.
    virtual void Place(SceneRenderer* renderer, int x, int y, int width, int height);
    virtual void Draw();
    virtual int GetCellWidth();
    virtual void UpdateAvailableModes();

    bool IsModeAvailable(int mode) const { return available.at(mode); }
    int GetCellsStart();
    // The mode cell whose columns hold window x, or -1 left of the first.
    int CellAt(int x);

private:
    // Window y of an event's y, which counts downwards.
    int WindowY(int y);
    bool Contains(int x, int windowY) const;
    bool ExpandButtonShown();

    SceneRenderer* renderer = nullptr;
    std::array<std::shared_ptr<GLTexture>, ModeCount> modeIcons{
        std::make_shared<GLTexture>(), std::make_shared<GLTexture>(), std::make_shared<GLTexture>()};
    GLTextureButton closeButton;
    GLTextureButton expandButton;
    GLTextureButton* pressedButton = nullptr;
    std::array<bool, ModeCount> available{};
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int pressedCell = -1;
    bool overPressedCell = false;
};
