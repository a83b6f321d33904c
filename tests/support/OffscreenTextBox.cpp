/*
 * Lays text out in whole words on lines of fixed-width cells and draws each line as one white
 * block, with an optional dark backing. SetText fills laidOut and counts the lines it needed; Draw
 * and GetTextWidth measure only laidOut, so text set last is what they see.
 */
#include "support/OffscreenTextBox.h"

#include <GL/glew.h>

#include <algorithm>
#include <sstream>

namespace {

// Counts UTF-8 characters, so a two-byte letter takes one cell, not two.
int CharacterCount(const std::string& utf8)
{
    // Every byte but a continuation byte starts a character.
    return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void FillRectangle(int left, int bottom, int right, int top)
{
    glBegin(GL_QUADS);
    glVertex2i(left, bottom);
    glVertex2i(right, bottom);
    glVertex2i(right, top);
    glVertex2i(left, top);
    glEnd();
}

}

OffscreenTextBox::OffscreenTextBox(int width, int lines, int alignment)
    : width(width), lines(std::max(lines, 1)), alignment(alignment)
{
}

void OffscreenTextBox::SetText(const std::string& text)
{
    laidOut.clear();
    std::istringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph)) {
        std::istringstream words(paragraph);
        std::string word;
        std::string line;
        while (words >> word) {
            const std::string longer = line.empty() ? word : line + ' ' + word;
            // A word wider than the box stands alone on its line rather than
            // being split.
            if (!line.empty() && LineWidth(longer) > width) {
                laidOut.push_back(line);
                line = word;
            } else {
                line = longer;
            }
        }
        // A blank paragraph still adds an empty line, so paragraph breaks hold their place.
        laidOut.push_back(line);
    }
    textLines = static_cast<int>(laidOut.size());
    if (static_cast<int>(laidOut.size()) > lines)
        laidOut.resize(lines);
    // Text of nothing but empty lines draws nothing and has text width 0.
    if (std::all_of(laidOut.begin(), laidOut.end(), [](const std::string& line) { return line.empty(); }))
        laidOut.clear();
}

void OffscreenTextBox::Draw(int x, int y)
{
    if (laidOut.empty())
        return;
    // GL y grows upward, so lines go down from the box's top: a 2-line box drawn at y 0 puts its
    // first line from 20 down to 10.
    const int top = y + GetHeight();
    const int textHeight = LineHeight * static_cast<int>(laidOut.size());
    if (background) {
        glColor4f(0.1f, 0.1f, 0.1f, 0.75f);
        FillRectangle(x - 6, top - textHeight - 4, x + GetTextWidth() + 12, top + 4);
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    for (std::size_t i = 0; i < laidOut.size(); ++i) {
        const int lineTop = top - LineHeight * static_cast<int>(i);
        const int left = LineLeft(x, laidOut[i]);
        FillRectangle(left, lineTop - LineHeight, left + LineWidth(laidOut[i]), lineTop);
    }
}

int OffscreenTextBox::GetTextWidth()
{
    int widest = 0;
    for (const std::string& line : laidOut)
        widest = std::max(widest, LineWidth(line));
    return widest;
}

int OffscreenTextBox::LineWidth(const std::string& line) const
{
    return CharacterWidth * CharacterCount(line);
}

int OffscreenTextBox::LineLeft(int x, const std::string& line) const
{
    // Alignment 1 centres, 2 right-aligns, anything else left-aligns; with width 70, "abc" (21
    // wide) centred starts at x + 24 after integer halving.
    if (alignment == 1)
        return x + (width - LineWidth(line)) / 2;
    if (alignment == 2)
        return x + width - LineWidth(line);
    return x;
}
