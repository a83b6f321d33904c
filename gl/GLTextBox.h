#pragma once

#include <string>

// A text label that its display renders into a texture and that draws itself
// in window coordinates (origin at the lower-left corner, y upwards, one unit
// a pixel).
class GLTextBox
{
public:
    virtual ~GLTextBox() = default;

    // UTF-8 text, rendered at once. Lines break at word boundaries within the
    // box width; what does not fit the box height is cut off. Glyphs are
    // white, colour and alpha both carrying the coverage, so the caller draws
    // with blending on.
    virtual void SetText(const std::string& text) = 0;
    // The box's lower-left corner goes to (x, y); the first line is at the
    // top. Nothing is drawn while the text is empty. With the background on,
    // a rectangle of grey 0.1 at alpha 0.75 goes first, from x - 6 to
    // x + text width + 12 and from y + height - text height - 4 to
    // y + height + 4.
    virtual void Draw(int x, int y) = 0;
    virtual void SetBackground(bool on) = 0;
    // The font's height.
    virtual int GetLineHeight() = 0;
    // The widest line of the current text as laid out.
    virtual int GetTextWidth() = 0;
    // All lines of the current text as laid out, also those cut off.
    virtual int GetTextHeight() = 0;
    // The width as created.
    virtual int GetWidth() = 0;
    // Line height times lines.
    virtual int GetHeight() = 0;
};
