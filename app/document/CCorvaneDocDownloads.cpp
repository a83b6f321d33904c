/*
 * Tracks this document's downloads and forwards its gene searches to the view's list tabs. Each
 * fetcher goes into the pendingFetchers set as a raw owned pointer through AddPendingFetcher. It
 * leaves that set through TakeFetcher when it completes or fails, or all fetchers are deleted at
 * once by OnStop. Every change to the set is followed by UpdateStatusText, so the frame's status
 * text and Stop button follow the number of downloads still running. Search and similar-gene
 * requests do nothing until both a view and a model exist.
 */
#include "app/document/CCorvaneDoc.h"

#include "app/frame/CMainFrame.h"
#include "app/view/CCorvaneView.h"
#include "app/view/DocumentTabs.h"
#include "atlas/Atlas.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "core/UserMessages.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"
#include "data/GeneFetcher.h"
#include "data/MicroarrayFetcher.h"
#include "data/PagedGeneList.h"

#include <boost/format.hpp>

#include <stdexcept>
#include <string>

namespace {

// Turns a null C string into an empty one, so every caller below may pass null for any text
// argument.
std::string Text(const char* text)
{
    return text ? text : "";
}

}

void CCorvaneDoc::UpdateStatusText()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    // The count picks the text: 0 gives "Ready" and hides Stop, 1 gives the plain message, and 3
    // gives "Downloading data (3 remaining)".
    const std::size_t pending = pendingFetchers.size();
    if (pending == 0) {
        frame->ShowStopButton(false);
        frame->SetStatusText(std::string("Ready"));
        return;
    }
    if (pending == 1)
        frame->SetStatusText(std::string("Downloading data..."));
    else
        frame->SetStatusText((boost::format("Downloading data (%1% remaining)") % std::to_string(pending)).str());
    frame->ShowStopButton(true);
}

void CCorvaneDoc::OnFetchComplete(GeneFetcher* fetcher, const unsigned char* data, int size)
{
    // Out of the pending set before anything can run the event loop, so
    // that Stop, pressed while the error box is up, cannot delete it
    // under this call.
    std::unique_ptr<GeneFetcher> finished = TakeFetcher(fetcher);
    // Without a model (its atlas choice was cancelled) the data set is
    // dropped; the download still counts as done.
    if (std::shared_ptr<BrainExpressionModel> held = model) {
        // A data set that fails to load is reported in an error box instead of leaving the
        // callback; the fetcher is still freed and the status recounted below.
        try {
            // A microarray fetcher builds its expression into the model itself; any other fetcher
            // hands over raw bytes, read here.
            if (auto* microarray = dynamic_cast<MicroarrayFetcher*>(fetcher)) {
                microarray->CreateExpression(held.get());
            } else {
                // Read against the installed atlases, so that the model can
                // refuse a data set of another atlas than the window's.
                auto dataSet = std::make_shared<GeneExpression>(data, size);
                // Three floats from the fetcher, when present, become the data set's color;
                // AddGene is told true only when there were none.
                const float* color = fetcher->GetPosition();
                if (color)
                    dataSet->SetColor(color[0], color[1], color[2]);
                held->AddGene(dataSet, color == nullptr);
            }
        } catch (const std::exception& error) {
            ShowErrorMessage((boost::format("Unable to load data. %1%") % error.what()).str());
        } catch (...) {
            ShowErrorMessage("Unable to load data. An unexpected error occurred.");
        }
    }
    // Frees the fetcher only after its data has been used and any error box is closed; when
    // TakeFetcher found it unowned this does nothing.
    finished.reset();
    UpdateStatusText();
}

void CCorvaneDoc::OnFetchFailed(GeneFetcher* fetcher, const std::string& message)
{
    // The status is recounted before the error box opens, so the box is shown over the current
    // count.
    TakeFetcher(fetcher).reset();
    UpdateStatusText();
    ShowErrorMessage(message);
}

// Opens the secondary or the primary list tab, then searches in whichever list that tab makes
// current.
void CCorvaneDoc::SearchGene(const char* title, const char* searchText, const char* query, bool secondTab)
{
    CCorvaneView* shown = GetView();
    if (!shown || !model)
        return;
    if (secondTab)
        shown->GetDocumentTabs().ShowSecondaryListTab();
    else
        shown->GetDocumentTabs().ShowPrimaryListTab();
    PagedGeneList* list = shown->GetDocumentTabs().GetCurrentGeneList();
    if (!list)
        return;
    list->SearchByText(model->GetAtlas(), Text(searchText), Text(query), Text(title));
    shown->GetDocumentTabs().UpdateTabCaption();
    shown->SetFocus();
}

// Always opens the secondary list tab, and names its search after `name` with " (all)" appended.
void CCorvaneDoc::SearchGenes(const char* name, const char* searchText, int listId)
{
    CCorvaneView* shown = GetView();
    if (!shown || !model)
        return;
    shown->GetDocumentTabs().ShowSecondaryListTab();
    PagedGeneList* list = shown->GetDocumentTabs().GetCurrentGeneList();
    if (!list)
        return;
    list->SearchByList(model->GetAtlas(), Text(searchText), listId, Text(name) + " (all)");
    shown->GetDocumentTabs().UpdateTabCaption();
    shown->SetFocus();
}

namespace {

// Correlations over the whole brain: the root structure of the ontology.
void FindSimilarIn(CCorvaneView* shown, BrainExpressionModel* model, const char* name, const char* searchText,
                   int dataSetId, bool asGraph)
{
    if (!shown || !model)
        return;
    // The ontology's structure at index 1 supplies the database id passed as the search's
    // structure.
    const int rootId = model->GetAtlas()->GetOntology()->GetStructureByIndex(1)->databaseId;
    shown->GetDocumentTabs().FindSimilar(Text(name).c_str(), Text(searchText).c_str(), dataSetId, rootId, 0, asGraph);
}

}

void CCorvaneDoc::FindSimilar(const char* name, const char* searchText, int dataSetId)
{
    FindSimilarIn(GetView(), model.get(), name, searchText, dataSetId, false);
}

void CCorvaneDoc::FindSimilarAsGraph(const char* name, const char* searchText, int dataSetId)
{
    FindSimilarIn(GetView(), model.get(), name, searchText, dataSetId, true);
}

// The fetcher reports back to this document and stays pending until it completes, fails or Stop is
// pressed.
void CCorvaneDoc::FetchDataSet(const char* url, const float* color)
{
    AddPendingFetcher(std::make_unique<GeneFetcher>("", Text(url), this, 0, color));
}

// Throws, rather than queueing a request, when the window has no model to read the samples
// against.
void CCorvaneDoc::FetchMicroarrayData(const char* url, int selectedDonor, int well, int structure)
{
    // The request reads its samples against the window's atlas.
    if (!model)
        throw std::runtime_error("Could not download microarray data.");
    AddPendingFetcher(
        std::make_unique<MicroarrayFetcher>(Text(url), model->GetAtlas(), selectedDonor, well, structure, this));
}

void CCorvaneDoc::OnStop()
{
    std::set<GeneFetcher*> stopped;
    // The set is emptied before any fetcher is deleted, so a TakeFetcher reached during these
    // deletions finds nothing to take.
    stopped.swap(pendingFetchers);
    for (GeneFetcher* fetcher : stopped)
        delete fetcher;
    UpdateStatusText();
}

void CCorvaneDoc::AddPendingFetcher(std::unique_ptr<GeneFetcher> fetcher)
{
    // The set holds the only owning pointer from here until TakeFetcher or OnStop.
    pendingFetchers.insert(fetcher.release());
    UpdateStatusText();
}

std::unique_ptr<GeneFetcher> CCorvaneDoc::TakeFetcher(GeneFetcher* fetcher)
{
    // A fetcher this document does not own stays its owner's.
    if (pendingFetchers.erase(fetcher) == 0)
        return nullptr;
    // Ownership returns to the caller, and the fetcher is deleted when that pointer goes.
    return std::unique_ptr<GeneFetcher>(fetcher);
}
