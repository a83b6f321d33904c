/*
 * Opens the Help menu's two web pages and the release notes through the URL launcher. Each has an
 * error box saying what to do by hand if the opening fails.
 */
#include "app/application/HelpPages.h"

#include "app/application/DocumentationFile.h"
#include "core/UserMessages.h"
#include "platform/UrlLauncher.h"

#include <string>

namespace {

constexpr const char* kWebSite = "https://atlas.corvane.example/";
constexpr const char* kOnlineHelp = "https://atlas.corvane.example/help";

void OpenWebPage(const std::string& url, const std::string& failure)
{
    // The failure text is copied into the callback, which may run after this returns.
    GetUrlLauncher().Open(url, [failure] { ShowErrorMessage(failure); });
}

}

void OpenAtlasWebSite()
{
    OpenWebPage(kWebSite, std::string("The Corvane atlas web site cannot be opened from Corvane. Please open a web "
                                      "browser at ") +
                              kWebSite);
}

void OpenOnlineHelp()
{
    OpenWebPage(kOnlineHelp, std::string("The Corvane online help cannot be opened from Corvane. Please open a web "
                                         "browser at ") +
                                 kOnlineHelp);
}

void OpenReleaseNotes()
{
    const auto failed = [] {
        ShowErrorMessage("The release notes could not be opened. Please check the directory where this application "
                         "is installed for the Readme file");
    };
    // A missing notes file throws at once, while an opener failure arrives later through failed;
    // both show the same box.
    try {
        OpenDocumentationFile("Documentation/Readme.txt", failed);
    } catch (...) {
        failed();
    }
}
