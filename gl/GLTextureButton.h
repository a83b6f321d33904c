#pragma once

#include "gl/GLDisplay.h"
#include "gl/GLTextBox.h"
#include "gl/GLTexture.h"

#include <memory>

// A push button drawn in window coordinates (origin at the lower-left corner,
// y upwards, one unit a pixel): an image, with an optional second image for
// the pressed state, or a text label in a grey box. It keeps no listener: its
// owner hit-tests it in its own mouse handlers, presses and releases it, and
// acts on a release that is still on it.
class GLTextureButton
{
public:
    GLTextureButton() = default;
    // An image button whose pixels the owner fills through GetImage.
    GLTextureButton(int x, int y, int width, int height);
    // A label button; the label's box is made by the display.
    GLTextureButton(GLDisplay* display, const char* label);
    GLTextureButton(GLDisplay* display, const char* label, int x, int y);

    // Drops both images and the label; the normal image becomes a blank
    // width x height texture.
    void Create(int x, int y, int width, int height);

    void DrawAt(bool pressed, int x, int y);
    void DrawPressed(bool pressed) { DrawAt(pressed, x, y); }
    void Draw() { DrawAt(pressed, x, y); }
    // The look of a selectable item. Leaves blending on when it highlighted
    // or selected with the overlays' premultiplied blend function.
    void DrawHighlighted(bool highlighted, bool selected, int x, int y);

    // Whether (px, py) lies on the button drawn at (x, y). The area reaches a
    // little past the image, as the pressed look does.
    bool HitTestAt(int px, int py, int x, int y);
    bool HitTest(int px, int py) { return HitTestAt(px, py, x, y); }
    // Enabled and hit: what an owner asks on a press or a release.
    bool IsHit(int px, int py) { return enabled && HitTest(px, py); }

    int GetImageWidth() const { return width; }
    int GetImageHeight() const { return height; }
    // A label button's box; an image button's stored size.
    int GetWidth();
    int GetHeight();
    // Where DrawAt puts the label text.
    int GetTextY() const { return y + 3; }

    void SetPosition(int newX, int newY)
    {
        x = newX;
        y = newY;
    }
    int GetX() const { return x; }
    int GetY() const { return y; }
    void SetEnabled(bool on) { enabled = on; }
    bool IsEnabled() const { return enabled; }
    // True when the state changed, which is when the owner repaints.
    bool SetPressed(bool on);

    // Both turn a label button into an image button, making an empty texture
    // when there is none yet, for the owner to create and fill.
    GLTexture* GetImage();
    GLTexture* GetPressedImage();

private:
    void DrawImageAt(bool pressed, int x, int y);

    std::shared_ptr<GLTexture> normalImage;
    std::shared_ptr<GLTexture> pressedImage;
    std::shared_ptr<GLTextBox> label;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool enabled = true;
    bool pressed = false;
};
