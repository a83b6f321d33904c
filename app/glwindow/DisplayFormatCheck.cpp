/*
 * Turns what the display reports into the program's start-up decisions: a thrown error for a
 * format it cannot use, the reasons it will be slow and the Yes/No question built from a list like
 * SlowDisplayWarnings returns, the Shift-held diagnostic text, and a single offer to trade scene
 * quality for frame rate. Only the last touches shared state: the user preferences singleton.
 */
#include "app/glwindow/DisplayFormatCheck.h"

#include "core/UserMessages.h"
#include "core/UserPreferences.h"

#include <stdexcept>

void CheckWindowFormat(const WindowFormatSupport& support)
{
    // Checked from the most basic capability up, so a display lacking OpenGL reports that and not
    // the colour or buffering failure it would also have.
    if (!support.openGL)
        throw std::runtime_error("Error initializing OpenGL: OpenGL not supported by the display.");
    if (!support.rgba)
        throw std::runtime_error("Error initializing OpenGL: could not initialize 32-bit color display.");
    if (!support.doubleBuffer)
        throw std::runtime_error("Error initializing OpenGL: the display does not support double-buffering.");
}

std::vector<std::string> SlowDisplayWarnings(bool softwareRenderer, bool fullColor)
{
    std::vector<std::string> warnings;
    // Software renderer first, then low depth; both fine gives an empty list.
    if (softwareRenderer)
        warnings.push_back("The display is not hardware accelerated.");
    if (!fullColor)
        warnings.push_back(
            "The display bit depth is too low. Please set the display to 32 bits per pixel (millions of colors).");
    return warnings;
}

std::string SlowDisplayQuestion(const std::vector<std::string>& warnings)
{
    std::string text = "Warning: it is likely this application will not run at a usable speed.\n\n";
    // Each warning on its own line after the heading's blank line; an empty list leaves only the
    // heading and the question.
    for (const std::string& warning : warnings)
        text += warning + "\n";
    return text + "\nDo you want to continue?";
}

std::string DisplayDiagnosticText(const std::string& vendor, const std::string& renderer, const std::string& version,
                                  unsigned long long availableBytes, unsigned long long totalBytes)
{
    // Shifting by 20 gives whole mebibytes, truncated: 3,000,000,000 bytes shows as 2861.
    return "Diagnostic\n\n" + vendor + "\n" + renderer + "\nVersion: " + version + "\nSystem memory: " +
           std::to_string(availableBytes >> 20) + "/" + std::to_string(totalBytes >> 20) + " MB";
}

bool OfferOptimizeVideoSettings()
{
    UserPreferences* preferences = UserPreferences::Instance();
    // Either flag ends it silently: a user who answered before, or who already draws faster, is
    // not asked.
    if (preferences->GetAskedOptimizeVideoSettings() || preferences->GetFasterLowerQualityExpressorDrawing())
        return false;
    // Marked as asked before the question, so a No answer also stops every later offer.
    preferences->SetAskedOptimizeVideoSettings(true);
    if (!AskYesNo("Corvane can optimize its video settings for a better frame rate. However, it will need to "
                  "downgrade the visual quality of the 3D scene. You can readjust the settings at any time from "
                  "the Options item in the View menu.\n\nDo you want Corvane to adjust its video settings for "
                  "frame rate?"))
        return false;
    preferences->SetFasterLowerQualityExpressorDrawing(true);
    preferences->SetVerticalSync(false);
    return true;
}
