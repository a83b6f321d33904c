#pragma once

#include "gl/GLTextBox.h"

#include <string>
#include <vector>

// A text box of fixed metrics that needs no font: every character is
// CharacterWidth pixels wide, every line LineHeight pixels high, and drawing
// fills each line's character cells white, so a test can find the text by its
// pixels.
class OffscreenTextBox : public GLTextBox
{
public:
    static constexpr int CharacterWidth = 7;
    static constexpr int LineHeight = 10;

    OffscreenTextBox(int width, int lines, int alignment);

    void SetText(const std::string& text) override;
    void Draw(int x, int y) override;
    void SetBackground(bool on) override { background = on; }
    int GetLineHeight() override { return LineHeight; }
    int GetTextWidth() override;
    int GetTextHeight() override { return LineHeight * textLines; }
    int GetWidth() override { return width; }
    int GetHeight() override { return LineHeight * lines; }

    // The text as laid out, one string a line.
    const std::vector<std::string>& GetLines() const { return laidOut; }

private:
    int LineWidth(const std::string& line) const;
    int LineLeft(int x, const std::string& line) const;

    int width;
    int lines;
    int alignment;
    bool background = false;
    std::vector<std::string> laidOut;
    // Also those cut off.
    int textLines = 0;
};
