#pragma once

#include <string>
#include <vector>

// What the display offers for an OpenGL window's ordinary format, asked from
// the most basic request to the full one.
struct WindowFormatSupport
{
    bool openGL = false;
    bool rgba = false;
    bool doubleBuffer = false;
    // 24 colour bits, 8 alpha bits and a 16-bit depth buffer besides.
    bool fullColor = false;
};

// Throws std::runtime_error with the user's sentence when the display cannot
// carry the window at all; a display without full colour is only slow.
void CheckWindowFormat(const WindowFormatSupport& support);

// The reasons the display will be slow, in the order they are checked.
std::vector<std::string> SlowDisplayWarnings(bool softwareRenderer, bool fullColor);
// The Yes/No question that lists them.
std::string SlowDisplayQuestion(const std::vector<std::string>& warnings);

// The box shown when Shift is held while a window is made.
std::string DisplayDiagnosticText(const std::string& vendor, const std::string& renderer, const std::string& version,
                                  unsigned long long availableBytes, unsigned long long totalBytes);

// Once per user (never again after the first answer, and not when faster
// drawing is already on): offers to trade the scene's quality for frame rate.
// Yes turns faster drawing on and vertical sync off. True for Yes.
bool OfferOptimizeVideoSettings();
