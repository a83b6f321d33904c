/*
 * Draws a button in one of two modes, chosen by which members are set: a label button holds a text
 * box drawn inside a grey box, an image button holds one or two textures. Create, GetImage and
 * GetPressedImage drop the label, so a button becomes an image button once its owner asks for an
 * image. Sizes and hit areas come from the label's laid-out text or the normal image's size plus
 * small margins. The pressed state is only stored; the owner sets it and draws.
 */
#include "gl/GLTextureButton.h"

#include "gl/GLBeginEndScope.h"

#include <cstring>

GLTextureButton::GLTextureButton(int x, int y, int width, int height)
{
    Create(x, y, width, height);
}

GLTextureButton::GLTextureButton(GLDisplay* display, const char* text) : GLTextureButton(display, text, 0, 0) {}

GLTextureButton::GLTextureButton(GLDisplay* display, const char* text, int x, int y) : x(x), y(y)
{
    // Room for 15 pixels a character, more than any font here needs.
    label = display->CreateTextBox(15 * static_cast<int>(std::strlen(text)), 1, false, 0);
    label->SetText(text);
    // The stored size is the laid-out text, so GetImageWidth and GetImageHeight report the text
    // rather than the box.
    width = label->GetTextWidth();
    height = label->GetLineHeight();
}

void GLTextureButton::Create(int newX, int newY, int newWidth, int newHeight)
{
    normalImage.reset();
    pressedImage.reset();
    label.reset();
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    normalImage = std::make_shared<GLTexture>(width, height, GL_BGRA, GL_LINEAR);
}

void GLTextureButton::DrawAt(bool drawPressed, int drawX, int drawY)
{
    if (label) {
        // A box 12 wider and 6 taller than the text, text inset by 6 and 3: text 40 wide and 14
        // high gives a 52 x 20 box.
        const float grey = drawPressed ? 0.5f : 0.25f;
        glColor4f(grey, grey, grey, 1.0f);
        glRecti(drawX, drawY, drawX + label->GetTextWidth() + 12, drawY + label->GetHeight() + 6);
        label->Draw(drawX + 6, drawY + 3);
    } else if (normalImage) {
        DrawImageAt(drawPressed, drawX, drawY);
    }
}

void GLTextureButton::DrawImageAt(bool drawPressed, int drawX, int drawY)
{
    // A frame one pixel outside the image on every side, shared by the disabled, pressed and
    // inverted looks.
    const int left = drawX - 1;
    const int bottom = drawY - 1;
    const int right = drawX + normalImage->width + 1;
    const int top = drawY + normalImage->height + 1;
    // A pressed image replaces the normal one; without one, the normal image is drawn and then
    // inverted.
    if (!drawPressed || !pressedImage)
        normalImage->Draw(drawX, drawY);
    // Black at alpha 0.75 over the frame; how much shows through depends on the caller's blend
    // state.
    if (!enabled) {
        glColor4f(0.0f, 0.0f, 0.0f, 0.75f);
        glRecti(left, bottom, right, top);
    }
    if (!drawPressed)
        return;
    if (pressedImage) {
        pressedImage->Draw(drawX, drawY);
        return;
    }
    // Inverting every colour bit under the frame gives a pressed look without a second image; the
    // logic op is turned off again so later drawing is unaffected.
    glEnable(GL_COLOR_LOGIC_OP);
    glLogicOp(GL_INVERT);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glRecti(left, bottom, right, top);
    glDisable(GL_COLOR_LOGIC_OP);
}

void GLTextureButton::DrawHighlighted(bool highlighted, bool selected, int drawX, int drawY)
{
    // A label button, or a button with no image, falls back to DrawAt with highlighted standing
    // for pressed.
    if (!normalImage) {
        DrawAt(highlighted, drawX, drawY);
        return;
    }
    const int left = drawX - 1;
    const int bottom = drawY - 1;
    const int right = drawX + normalImage->width + 1;
    const int top = drawY + normalImage->height + 1;
    normalImage->Draw(drawX, drawY);
    if (highlighted) {
        if (pressedImage) {
            pressedImage->Draw(drawX, drawY);
        } else {
            glEnable(GL_BLEND);
            // Premultiplied: 0.25 grey at alpha 0.5 gives half the colour beneath plus 0.25.
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glColor4f(0.25f, 0.25f, 0.25f, 0.5f);
            glRecti(left, bottom, right, top);
        }
    }
    if (selected) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(0.15f, 0.15f, 0.75f, 0.5f);
        glRecti(left, bottom, right, top);
    }
    // The outline goes last, over both overlays.
    glColor4f(0.25f, 0.25f, 0.25f, 1.0f);
    GLBeginEndScope outline(GL_LINE_LOOP);
    glVertex2i(left, bottom);
    glVertex2i(right, bottom);
    glVertex2i(right, top);
    glVertex2i(left, top);
}

bool GLTextureButton::HitTestAt(int px, int py, int atX, int atY)
{
    // Bounds are inclusive. The label area is the drawn box plus one row below; the image area
    // reaches 2 pixels right and 1 below: an image 32 wide at x 10 is hit for px 10 to 44.
    if (label)
        return atX <= px && px <= atX + label->GetTextWidth() + 12 && atY - 1 <= py && py <= atY + label->GetHeight() + 6;
    if (normalImage)
        return atX <= px && px <= atX + normalImage->width + 2 && atY - 1 <= py && py <= atY + normalImage->height;
    return false;
}

int GLTextureButton::GetWidth()
{
    return label ? label->GetTextWidth() + 12 : width;
}

int GLTextureButton::GetHeight()
{
    return label ? label->GetHeight() + 6 : height;
}

bool GLTextureButton::SetPressed(bool on)
{
    const bool changed = pressed != on;
    pressed = on;
    return changed;
}

GLTexture* GLTextureButton::GetImage()
{
    // The size measured from a former label stays stored.
    label.reset();
    if (!normalImage)
        normalImage = std::make_shared<GLTexture>();
    return normalImage.get();
}

GLTexture* GLTextureButton::GetPressedImage()
{
    label.reset();
    if (!pressedImage)
        pressedImage = std::make_shared<GLTexture>();
    return pressedImage.get();
}
