/*
 * Wires the window's command ids to handlers that change the model, start searches or import a
 * gene list, and to update handlers that set each command's enabled and checked state. Most
 * command handlers do nothing without a model, and most update handlers enable a command only
 * while the view's data view is active. Commands bound as a range turn their id into a mode by
 * subtracting the range's first id, so the ids within each range must stay consecutive.
 */
#include "app/document/CCorvaneDoc.h"

#include "app/docview/CommandState.h"
#include "app/frame/CMainFrame.h"
#include "app/view/CCorvaneView.h"
#include "app/view/DocumentTabs.h"
#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "atlas/GeneColorModes.h"
#include "core/Browser.h"
#include "core/UserMessages.h"
#include "data/BrainExpressionModel.h"
#include "data/Expressor.h"
#include "data/PagedGeneList.h"

#include <boost/algorithm/string/replace.hpp>

#include <wx/utils.h>

#include <string>

namespace {

// The ids these handlers are bound to. The three structure commands are also bound as one range,
// so they must stay consecutive.
constexpr int kFileOpen = 57601;
constexpr int kImportDataSetList = 32810;
constexpr int kShowOuterStructures = 32782;
constexpr int kShowInnerStructures = 32783;
constexpr int kHideAllStructures = 32784;
constexpr int kTransparent = 32781;
constexpr int kShowEnclosingStructure = 32834;
constexpr int kFindGenes = 32809;
constexpr int kFindEfferentProjections = 32908;
constexpr int kFindAfferentProjections = 32909;
constexpr int kDataShowAll = 32785;
constexpr int kDataHideAll = 32786;
constexpr int kDataToggleAll = 32787;
constexpr int kThresholdControls = 32835;
constexpr int kFirstColorMode = 32900;
constexpr int kLastColorMode = 32906;
constexpr int kViewReset = 32779;
constexpr int kClippingPlanes = 32807;
constexpr int kFirstTool = 32799;
constexpr int kLastTool = 32801;
constexpr int kFirstCompass = 32796;
constexpr int kLastCompass = 32798;
constexpr int kToolBarSearch = 32773;

// Compared with Atlas::GetId to pick behaviour that depends on the atlas.
constexpr int kHumanAtlasId = 351;
constexpr int kDevelopingAtlasId = 350;
// The mesh style that the Transparent command sets; toggling switches between it and 0.
constexpr int kTransparentStyle = 1;

// A structure that stands for a region of the annotation.
bool IsRegion(const BrainStructure* structure)
{
    // A null structure, or one with annotationId 0, counts as no region.
    return structure && structure->annotationId != 0;
}

// The highlighted structure, when the search of that address can start from
// it; null otherwise.
const BrainStructure* SearchStart(const BrainExpressionModel& model, const std::string& searchUrl)
{
    const BrainStructure* highlighted = model.GetHighlightedStructure();
    // An empty search address means the atlas offers no such search, so the command has nothing to
    // start from.
    return !searchUrl.empty() && IsRegion(highlighted) ? highlighted : nullptr;
}

// A URL pattern with its "%1%" replaced; a pattern with other percent signs
// stays usable.
std::string FillUrlPattern(const std::string& pattern, const std::string& value)
{
    // Every occurrence is replaced in a new string, for example "find/%1%" with "CA1" gives
    // "find/CA1".
    return boost::algorithm::replace_all_copy(pattern, "%1%", value);
}

int RootStructureId(Atlas& atlas)
{
    // The ontology's structure at index 1 serves as the root of list searches.
    return atlas.GetOntology()->GetStructureByIndex(1)->databaseId;
}

// Every word of the mask inverted, stored from the first word so that the
// words a sparse mask leaves out are inverted too.
StructureMask Inverted(const StructureMask& mask)
{
    StructureMask inverted;
    inverted.Merge(mask, true);
    for (std::uint64_t& word : inverted.words)
        word = ~word;
    return inverted;
}

}

void CCorvaneDoc::AddCommandHandlers()
{
    // Wraps a handler without arguments; the command id is dropped.
    auto command = [this](int id, void (CCorvaneDoc::*handler)()) {
        OnCommand(id, [this, handler](int) { (this->*handler)(); });
    };
    // A single id is bound as a range whose first and last id are the same.
    auto update = [this](int first, int last, void (CCorvaneDoc::*handler)(CommandState&) const) {
        OnUpdateCommandRange(first, last, [this, handler](int, CommandState& state) { (this->*handler)(state); });
    };

    // File Open gets only an update handler here, which enables it when the atlas with
    // kDevelopingAtlasId is installed.
    update(kFileOpen, kFileOpen, &CCorvaneDoc::OnUpdateFileOpen);
    command(kImportDataSetList, &CCorvaneDoc::OnFileImportDataSetList);
    update(kImportDataSetList, kImportDataSetList, &CCorvaneDoc::OnUpdateFileImportDataSetList);
    command(kShowOuterStructures, &CCorvaneDoc::OnAtlasShowOuterStructures);
    command(kShowInnerStructures, &CCorvaneDoc::OnAtlasShowInnerStructures);
    command(kHideAllStructures, &CCorvaneDoc::OnAtlasHideAllStructures);
    // One update handler serves the three structure commands, ids 32782 to 32784. View Reset gets
    // only an update handler in this file.
    update(kShowOuterStructures, kHideAllStructures, &CCorvaneDoc::OnUpdateNeedsModel);
    update(kViewReset, kViewReset, &CCorvaneDoc::OnUpdateNeedsModel);
    command(kTransparent, &CCorvaneDoc::OnAtlasTransparent);
    update(kTransparent, kTransparent, &CCorvaneDoc::OnUpdateAtlasTransparent);
    command(kShowEnclosingStructure, &CCorvaneDoc::OnAtlasShowEnclosingStructure);
    update(kShowEnclosingStructure, kShowEnclosingStructure, &CCorvaneDoc::OnUpdateAtlasShowEnclosingStructure);
    command(kFindGenes, &CCorvaneDoc::OnAtlasFindGenes);
    update(kFindGenes, kFindGenes, &CCorvaneDoc::OnUpdateAtlasFindGenes);
    command(kFindEfferentProjections, &CCorvaneDoc::OnAtlasFindEfferentProjections);
    command(kFindAfferentProjections, &CCorvaneDoc::OnAtlasFindAfferentProjections);
    update(kFindEfferentProjections, kFindAfferentProjections, &CCorvaneDoc::OnUpdateAtlasFindProjections);
    command(kDataShowAll, &CCorvaneDoc::OnDataShowAll);
    command(kDataHideAll, &CCorvaneDoc::OnDataHideAll);
    command(kDataToggleAll, &CCorvaneDoc::OnDataToggleAll);
    command(kThresholdControls, &CCorvaneDoc::OnDataThresholdControls);
    update(kThresholdControls, kThresholdControls, &CCorvaneDoc::OnUpdateDataThresholdControls);
    // Range handlers keep the id because the mode is its offset from the first id.
    OnCommandRange(kFirstColorMode, kLastColorMode, [this](int id) { OnDataColors(id); });
    OnUpdateCommandRange(kFirstColorMode, kLastColorMode,
                         [this](int id, CommandState& state) { OnUpdateDataColors(id, state); });
    command(kClippingPlanes, &CCorvaneDoc::OnViewClippingPlanes);
    update(kClippingPlanes, kClippingPlanes, &CCorvaneDoc::OnUpdateViewClippingPlanes);
    OnCommandRange(kFirstTool, kLastTool, [this](int id) { OnViewTool(id); });
    OnUpdateCommandRange(kFirstTool, kLastTool, [this](int id, CommandState& state) { OnUpdateViewTool(id, state); });
    OnCommandRange(kFirstCompass, kLastCompass, [this](int id) { OnViewCompass(id); });
    OnUpdateCommandRange(kFirstCompass, kLastCompass,
                         [this](int id, CommandState& state) { OnUpdateViewCompass(id, state); });
    command(kToolBarSearch, &CCorvaneDoc::OnSearch);
    // The toolbar's search and the main frame's search command both run OnSearch, as does Stop
    // with OnStop.
    command(CMainFrame::kSearchCommand, &CCorvaneDoc::OnSearch);
    command(CMainFrame::kStopCommand, &CCorvaneDoc::OnStop);
}

bool CCorvaneDoc::IsDataViewShown() const
{
    CCorvaneView* shown = GetView();
    // False once the window has destroyed its view.
    return shown && shown->IsDataViewActive();
}

void CCorvaneDoc::OnAtlasShowOuterStructures()
{
    // The copy keeps the model alive for the whole call, even if something it triggers releases
    // the document's pointer.
    if (std::shared_ptr<BrainExpressionModel> held = model)
        held->SelectBasicStructures();
}

void CCorvaneDoc::OnAtlasShowInnerStructures()
{
    if (std::shared_ptr<BrainExpressionModel> held = model)
        held->SelectDefaultStructures();
}

void CCorvaneDoc::OnAtlasHideAllStructures()
{
    if (std::shared_ptr<BrainExpressionModel> held = model)
        held->SetAtlasStructures(held->GetAtlas()->GetOntology()->CreateStructureMask(), true);
}

void CCorvaneDoc::OnAtlasTransparent()
{
    if (std::shared_ptr<BrainExpressionModel> held = model)
        held->SetMeshDisplayStyle(held->GetMeshDisplayStyle() != kTransparentStyle ? kTransparentStyle : 0, true);
}

void CCorvaneDoc::OnAtlasShowEnclosingStructure()
{
    std::shared_ptr<BrainExpressionModel> held = model;
    if (!held)
        return;
    const BrainStructure* structure = nullptr;
    // With a probe sample, its own structure is the target and must be a region. Without one, the
    // highlighted structure's parent is the target, and a structure without a parent does nothing.
    if (const Expressor* sample = held->GetProbeExpressor()) {
        structure = sample->structure;
        if (!IsRegion(structure))
            return;
    } else {
        const BrainStructure* highlighted = held->GetHighlightedStructure();
        if (!highlighted || !highlighted->parent)
            return;
        structure = highlighted->parent;
    }
    // The human atlas has meshes only for some structures: the nearest
    // enclosing one that can be drawn.
    const bool human = held->GetAtlas()->GetId() == kHumanAtlasId;
    if (human) {
        // Walks up to the first ancestor that has a spatial object; when none has one, nothing
        // happens.
        while (structure && !structure->hasSpatialObject)
            structure = structure->parent;
        if (!structure)
            return;
    }
    // A structure that is already shown changes nothing, so the probe and the highlight stay as
    // they are.
    if (held->GetAtlasStructures().Intersects(structure->selfMask))
        return;
    StructureMask shown = held->GetAtlasStructures();
    // The human atlas adds the whole subtree; other atlases add only the structure itself.
    shown |= human ? structure->GetSubtreeMask() : structure->selfMask;
    held->SetAtlasStructures(shown, true);
    // The probe is cleared before the highlight moves to the structure.
    held->SetProbe(nullptr, nullptr, nullptr, false);
    held->SetHighlightedStructure(structure, true);
}

void CCorvaneDoc::OnAtlasFindGenes()
{
    std::shared_ptr<BrainExpressionModel> held = model;
    if (!held)
        return;
    Atlas& atlas = *held->GetAtlas();
    const std::string& url = atlas.GetDifferentialSearchUrl("");
    const BrainStructure* highlighted = SearchStart(*held, url);
    if (!highlighted)
        return;
    // Other atlases open the filled pattern with the structure's name in the browser. Mouse
    // atlases start a list search in the view's tabs from the root structure to the highlighted
    // one.
    if (!atlas.IsMouseAtlas()) {
        OpenUrlInBrowser(FillUrlPattern(url, highlighted->name).c_str());
        return;
    }
    if (CCorvaneView* shown = GetView())
        shown->GetDocumentTabs().StartListSearch("", RootStructureId(atlas), highlighted->databaseId, 0);
}

void CCorvaneDoc::OnAtlasFindEfferentProjections()
{
    std::shared_ptr<BrainExpressionModel> held = model;
    if (!held)
        return;
    Atlas& atlas = *held->GetAtlas();
    // The gene search address only decides whether a search can start. The search itself is given
    // the acronym as title, the projection project as search text and the structure's database id
    // as query, in the first tab.
    const BrainStructure* highlighted = SearchStart(*held, atlas.GetGeneSearchUrl(""));
    if (!highlighted)
        return;
    SearchGene(highlighted->acronym.c_str(), atlas.GetProjectionProject().c_str(),
               std::to_string(highlighted->databaseId).c_str(), false);
}

void CCorvaneDoc::OnAtlasFindAfferentProjections()
{
    std::shared_ptr<BrainExpressionModel> held = model;
    if (!held)
        return;
    Atlas& atlas = *held->GetAtlas();
    const BrainStructure* highlighted = SearchStart(*held, atlas.GetDifferentialSearchUrl(""));
    if (!highlighted)
        return;
    // Nothing starts once the view is gone.
    if (CCorvaneView* shown = GetView())
        shown->GetDocumentTabs().StartListSearch(atlas.GetProjectionProject().c_str(), RootStructureId(atlas), highlighted->databaseId, 0);
}

void CCorvaneDoc::OnDataShowAll()
{
    if (std::shared_ptr<BrainExpressionModel> held = model)
        held->SetExpressionFilter(held->GetAtlas()->GetOntology()->CreateFullStructureMask(), true);
}

void CCorvaneDoc::OnDataHideAll()
{
    if (std::shared_ptr<BrainExpressionModel> held = model)
        held->SetExpressionFilter(held->GetAtlas()->GetOntology()->CreateStructureMask(), true);
}

void CCorvaneDoc::OnDataToggleAll()
{
    if (std::shared_ptr<BrainExpressionModel> held = model)
        held->SetExpressionFilter(Inverted(held->GetExpressionFilter()), true);
}

void CCorvaneDoc::OnDataThresholdControls()
{
    if (std::shared_ptr<BrainExpressionModel> held = model)
        held->SetThresholdControlsVisible(!held->AreThresholdControlsVisible(), true);
}

void CCorvaneDoc::OnDataColors(int id)
{
    // Id 32900 gives mode 0 and id 32906 gives mode 6.
    if (std::shared_ptr<BrainExpressionModel> held = model)
        held->SetGeneColorMode(id - kFirstColorMode, true);
}

void CCorvaneDoc::OnViewClippingPlanes()
{
    if (std::shared_ptr<BrainExpressionModel> held = model)
        held->SetCuttingPlanesVisible(!held->AreCuttingPlanesVisible(), true);
}

void CCorvaneDoc::OnViewTool(int id)
{
    if (!model)
        return;
    // SetToolMode takes no notify flag, so the views are told separately with kHintToolChanged. Id
    // 32800 gives tool 1.
    model->SetToolMode(id - kFirstTool);
    UpdateAllViews(kHintToolChanged);
}

void CCorvaneDoc::OnViewCompass(int id)
{
    if (std::shared_ptr<BrainExpressionModel> held = model)
        held->SetCompassLocation(id - kFirstCompass, true);
}

void CCorvaneDoc::OnSearch()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    std::string text;
    frame->GetSearchText(text);
    // An empty text, a destroyed view or a missing model ends the search quietly.
    if (text.empty() || !GetView() || !model)
        return;
    Atlas& atlas = *model->GetAtlas();
    // The human atlas is searched on the web site, not in the program.
    if (atlas.GetId() == kHumanAtlasId) {
        OpenUrlInBrowser(FillUrlPattern(atlas.GetGeneSearchUrl(""), text).c_str());
        return;
    }
    // The typed text is both the title and the query.
    SearchGene(text.c_str(), "", text.c_str(), false);
}

void CCorvaneDoc::OnFileImportDataSetList()
{
    CCorvaneView* shown = GetView();
    const FileChooser& chooseFile = FileChooserHook();
    if (!shown || !chooseFile)
        return;
    // An empty path means the user cancelled.
    const std::string path =
        chooseFile(".csv", "Comma Separated Value Files (*.csv)|*.csv|All Files (*.*)|*.*||");
    if (path.empty())
        return;
    // The busy cursor stays for the whole import, until the end of this function.
    wxBusyCursor waiting;
    try {
        // The primary list tab is brought forward first, so the current gene list is the primary
        // list.
        shown->GetDocumentTabs().ShowPrimaryListTab();
        PagedGeneList* list = shown->GetDocumentTabs().GetCurrentGeneList();
        if (!list || !model)
            return;
        list->ImportGeneListFile(model->GetAtlas(), path.c_str());
        shown->GetDocumentTabs().UpdateTabCaption();
        shown->SetFocus();
    } catch (const std::exception& error) {
        ShowErrorMessage(error.what());
    }
}

void CCorvaneDoc::OnUpdateFileOpen(CommandState& state) const
{
    state.Enable(AtlasSet::FindAtlas(kDevelopingAtlasId) != nullptr);
}

void CCorvaneDoc::OnUpdateFileImportDataSetList(CommandState& state) const
{
    state.Enable(model != nullptr);
}

void CCorvaneDoc::OnUpdateNeedsModel(CommandState& state) const
{
    // Without a view the state is left as it was.
    if (GetView())
        state.Enable(IsDataViewShown());
}

void CCorvaneDoc::OnUpdateAtlasTransparent(CommandState& state) const
{
    if (!model)
        return;
    // The check follows the model even while the command is disabled.
    state.SetCheck(model->GetMeshDisplayStyle() == kTransparentStyle);
    state.Enable(IsDataViewShown());
}

void CCorvaneDoc::OnUpdateAtlasShowEnclosingStructure(CommandState& state) const
{
    if (!GetView())
        return;
    // A view without a model disables the command; without a view the state is not touched.
    if (!model) {
        state.Enable(false);
        return;
    }
    const BrainStructure* highlighted = model->GetHighlightedStructure();
    // Enabled when there is a probe sample or a highlighted structure with a parent. The command
    // can still do nothing, for example when the sample's structure is not a region.
    state.Enable(IsDataViewShown() && (model->GetProbeExpressor() || (highlighted && highlighted->parent)));
}

void CCorvaneDoc::OnUpdateAtlasFindGenes(CommandState& state) const
{
    if (!GetView() || !model) {
        state.Enable(false);
        return;
    }
    // Enabled only when the atlas has a differential search address and a region is highlighted.
    state.Enable(SearchStart(*model, model->GetAtlas()->GetDifferentialSearchUrl("")) != nullptr);
}

void CCorvaneDoc::OnUpdateAtlasFindProjections(CommandState& state) const
{
    if (!GetView() || !model) {
        state.Enable(false);
        return;
    }
    const Atlas& atlas = *model->GetAtlas();
    // The atlas must have a projection project. Its name is passed to the differential search
    // address before the address is tested.
    state.Enable(atlas.HasProjectionProject() &&
                 SearchStart(*model, atlas.GetDifferentialSearchUrl(atlas.GetProjectionProject().c_str())));
}

void CCorvaneDoc::OnUpdateDataThresholdControls(CommandState& state) const
{
    if (!model)
        return;
    state.SetCheck(model->AreThresholdControlsVisible());
    state.Enable(IsDataViewShown());
}

void CCorvaneDoc::OnUpdateDataColors(int id, CommandState& state) const
{
    if (!GetView())
        return;
    if (!model) {
        state.Enable(false);
        return;
    }
    const int mode = id - kFirstColorMode;
    const Atlas& atlas = *model->GetAtlas();
    const GeneColorModes* modes = atlas.GetGeneColorModes();
    // The human atlas's data sets carry no colours of their own.
    const bool userDefinedRefused = atlas.GetId() == kHumanAtlasId && mode == 0;
    state.SetCheck(model->GetGeneColorMode() == mode);
    // An atlas without colour modes disables every mode.
    state.Enable(IsDataViewShown() && modes && modes->IsValidMode(mode) && !userDefinedRefused);
}

void CCorvaneDoc::OnUpdateViewClippingPlanes(CommandState& state) const
{
    if (!model)
        return;
    state.SetCheck(model->AreCuttingPlanesVisible());
    state.Enable(IsDataViewShown());
}

void CCorvaneDoc::OnUpdateViewTool(int id, CommandState& state) const
{
    if (!model)
        return;
    // Ids 32799 to 32801 are tools 0 to 2.
    state.SetCheck(model->GetToolMode() == id - kFirstTool);
    state.Enable(IsDataViewShown());
}

void CCorvaneDoc::OnUpdateViewCompass(int id, CommandState& state) const
{
    if (!model)
        return;
    // Ids 32796 to 32798 are compass locations 0 to 2.
    state.SetCheck(model->GetCompassLocation() == id - kFirstCompass);
    state.Enable(IsDataViewShown());
}
