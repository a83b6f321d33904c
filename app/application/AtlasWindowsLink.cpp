/*
 * Runs zeph links in atlas windows. OpenUrl moves the call to the GUI thread and turns every
 * exception into a message. RunLink parses the link, finds its atlas and applies the link's
 * settings to that atlas's window, and OfferDownload asks to fetch an atlas that is not installed.
 * RunLink sets atlasName as soon as the atlas is known, so errors after that point name the atlas.
 */
#include "app/application/AtlasWindows.h"

#include "app/application/UrlProtocolParser.h"
#include "app/document/CCorvaneDoc.h"
#include "atlas/Atlas.h"
#include "atlas/AtlasProductNames.h"
#include "atlas/AtlasSet.h"
#include "core/UserMessages.h"
#include "core/Utf16Text.h"
#include "data/BrainExpressionModel.h"

#include <boost/format.hpp>

#include <wx/thread.h>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

void AtlasWindows::OpenUrl(const std::u16string& url)
{
    if (!wxIsMainThread()) {
        // Dropped with this object when it goes before the loop runs it.
        CallAfter([this, url] { OpenUrl(url); });
        return;
    }
    if (url.empty())
        return;
    // Set once the link's atlas is found, to name it in the errors after.
    std::optional<std::string> atlasName;
    try {
        // The inner handlers report the error, and the outer one catches anything thrown while
        // reporting.
        try {
            RunLink(Utf16ToUtf8(url), atlasName);
        } catch (const std::exception& error) {
            if (atlasName)
                ShowErrorMessage((boost::format("Atlas %1% could not be opened. %2%") % *atlasName % error.what()).str());
            else
                ShowErrorMessage(error.what());
        } catch (...) {
            ShowErrorMessage("An unrecoverable error occurred while attempting to load data.");
        }
    } catch (...) {
        // A link ends here whatever happens: the program goes on.
    }
}

void AtlasWindows::RunLink(const std::string& link, std::optional<std::string>& atlasName)
{
    UrlProtocolParser parser(link);
    // The parser's id is unsigned; it is cast for the lookup but passed unsigned to the download
    // offer.
    Atlas* atlas = AtlasSet::FindAtlas(static_cast<int>(parser.GetAtlasId()));
    if (!atlas) {
        OfferDownload(parser.GetAtlasId());
        // A missing atlas is not an error: the user is asked whether to download it instead.
        return;
    }
    atlasName = atlas->GetName();
    CCorvaneDoc* document = ActivateAtlasWindow(atlas->GetId());
    if (!document)
        throw std::runtime_error("Unable to open the requested atlas");
    // Shared: a question of the parser may let the window close.
    std::shared_ptr<BrainExpressionModel> model;
    document->GetModel(model);
    // A window whose model is missing or shows another atlas is left as it is.
    if (!model || model->GetAtlas() != atlas)
        return;
    parser.Execute(document);
    if (!parser.GetColormap().empty())
        model->SetGeneColorModeByName(parser.GetColormap(), true);
    const float* range = parser.GetExpressionRange();
    // Both bounds must be nonzero, so a range of 0 to 5 leaves the expression window unchanged.
    if (range[0] != 0.0f && range[1] != 0.0f)
        model->SetExpressionWindow(range[0], range[1], true);
}

void AtlasWindows::OfferDownload(unsigned atlasId)
{
    const std::string question =
        (boost::format("%1% files are needed to view this data. Download now?") % AtlasProductName(atlasId)).str();
    if (AskYesNo(question)) {
        // With an empty download function, answering yes does nothing.
        if (downloadAtlases)
            downloadAtlases();
    } else {
        // Declining still leaves a window on screen.
        ShowMainWindow();
    }
}
