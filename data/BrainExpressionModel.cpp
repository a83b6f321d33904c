/*
 * Keeps the expression data sets a window shows against one atlas, together with the window's
 * display settings, and tells registered listeners of each change. Settings are read from user
 * preferences at construction and written back at destruction. The constructor and destructor
 * bracket the model's life with the atlas's space update calls. Changes go out through
 * NotifyListeners, which lets listeners remove themselves or destroy the model mid-delivery;
 * callers check a weak copy of `lifetime` after each notification and stop once it has expired.
 * The colour mode decides whether data sets share one display range and window or keep their own.
 */
#include "data/BrainExpressionModel.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/GeneColorModes.h"
#include "core/FloatLimits.h"
#include "core/UserPreferences.h"
#include "data/BrainExpressionModelListener.h"
#include "data/Expressor.h"
#include "data/GeneExpression.h"

#include <boost/format.hpp>

#include <algorithm>
#include <stdexcept>

namespace {

// Handed out in turn to the data sets of every window of the process.
constexpr float kPalette[][3] = {
    {0.9f, 0.9f, 0.0f}, {0.9f, 0.47f, 0.0f}, {0.0f, 0.6f, 0.7f}, {0.0f, 0.7f, 0.3f}, {0.7f, 0.2f, 0.35f},
};
// `paletteIndex` is one variable for the whole process, so all models share the turn order; after
// the fifth colour it wraps to the first.
constexpr int kPaletteSize = static_cast<int>(std::size(kPalette));
int paletteIndex = 0;

// The display range of every data set while the diverging colour modes show
// them on one scale.
constexpr std::pair<float, float> kCommonDataSetRange{-3.0f, 3.0f};

// Both ends inclusive.
bool InRange(int value, int lower, int upper)
{
    return value >= lower && value <= upper;
}

// Alphas are saved as whole percents, truncated; a float that stands for a
// whole percent, such as 0.53f (52.999996 times 100), counts as that percent,
// or every window would lower the saved value by one.
int Percent(float fraction)
{
    constexpr float kTolerance = 0.0001f;
    // The nudge goes away from zero on both signs, so -0.53f becomes -53 as well.
    return TruncateToInt(fraction * 100.0f + (fraction < 0.0f ? -kTolerance : kTolerance));
}

std::string Truncated(float value)
{
    // Whole part only, e.g. 0.9f * 255 = 229.5 gives "229".
    return std::to_string(TruncateToInt(value));
}

}

BrainExpressionModel::BrainExpressionModel(Atlas* modelAtlas)
    : atlasShare(AtlasSet::ShareAtlas(modelAtlas))
    , atlas(modelAtlas)
{
    BrainOntology* ontology = atlas->GetOntology();
    expressionFilter = ontology->CreateFullStructureMask();
    atlasStructures = ontology->CreateStructureMask();
    // The listener list is still empty here, so the colour mode set through ApplyDisplaySettings
    // reaches no listener.
    ResetViewSettings();
    ApplyDisplaySettings();
    // Last, so that a constructor that throws leaves the atlas's count of
    // updates as it was.
    atlas->BeginSpaceUpdate();
}

BrainExpressionModel::~BrainExpressionModel()
{
    // Exceptions are swallowed, as a destructor must not throw; the space update begun in the
    // constructor is ended either way.
    try {
        SavePreferences();
    } catch (const std::exception&) {
        // Settings that cannot be written keep their old values.
    }
    atlas->EndSpaceUpdate();
}

void BrainExpressionModel::ApplyDisplaySettings()
{
    // Zeros stand in for any value the preferences leave unfilled. Out-of-range values fall back
    // to defaults, e.g. a stored image alpha of 120 becomes 50 percent, that is 0.5.
    int compass = 0;
    int tool = 0;
    int image = 0;
    int annotation = 0;
    int mesh = 0;
    int colorMode = 0;
    int controls = 0;
    UserPreferences::Instance()->LoadDisplaySettings(&compass, &tool, &image, &annotation, &mesh, &colorMode,
                                                     &controls);
    compassLocation = InRange(compass, 0, 2) ? compass : 0;
    toolMode = InRange(tool, 0, 2) ? tool : 0;
    imageAlpha = static_cast<float>(InRange(image, 0, 100) ? image : 50) / 100.0f;
    annotationAlpha = static_cast<float>(InRange(annotation, 0, 100) ? annotation : 15) / 100.0f;
    meshDisplayStyle = InRange(mesh, 0, 1) ? mesh : 0;
    thresholdControlsVisible = controls != 0;
    ApplyPreferredColorMode(colorMode);
}

void BrainExpressionModel::ApplyPreferredColorMode(int mode)
{
    const GeneColorModes* modes = atlas->GetGeneColorModes();
    if (!modes->IsValidMode(mode))
        mode = 0;
    // SetGeneColorMode overwrites this with the mode it actually sets, so the raw preference
    // survives only when that mode is already current or invalid.
    preferredColorMode = mode;
    // The human atlas has no single data-set colour and keeps the diverging
    // modes; the others start a diverging preference in the expression map.
    if (mode == 0 && atlas->IsHumanAtlas())
        mode = 3;
    if (modes->GetModeFlag(mode) && !atlas->IsHumanAtlas())
        mode = 2;
    SetGeneColorMode(mode, true);
}

void BrainExpressionModel::SavePreferences()
{
    // The same seven values in the order ApplyDisplaySettings reads them, with alphas as whole
    // percents: 0.15 is saved as 15.
    UserPreferences::Instance()->SaveDisplaySettings(compassLocation, toolMode, Percent(imageAlpha),
                                                     Percent(annotationAlpha), meshDisplayStyle,
                                                     preferredColorMode, thresholdControlsVisible ? 1 : 0);
}

void BrainExpressionModel::AddListener(BrainExpressionModelListener* listener)
{
    // Null and duplicate listeners are ignored, so each is told of an event once.
    if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void BrainExpressionModel::RemoveListener(BrainExpressionModelListener* listener)
{
    if (!listener)
        return;
    // During a delivery the slot is nulled rather than erased, so the index walk in
    // NotifyListeners neither skips nor repeats a listener; EndDelivery compacts the list later.
    if (deliveries > 0)
        std::replace(listeners.begin(), listeners.end(), listener, static_cast<BrainExpressionModelListener*>(nullptr));
    else
        listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void BrainExpressionModel::NotifyListeners(int event, int param)
{
    // The weak copy shows whether a listener destroyed the model; if so the loop returns without
    // touching any member. `deliveries` counts nested deliveries, since a listener may cause
    // another notification.
    std::weak_ptr<char> alive = lifetime;
    ++deliveries;
    try {
        // By index over the live list: listeners registered meanwhile are
        // told too, and the list may grow under the walk.
        for (std::size_t i = 0; i < listeners.size(); ++i) {
            BrainExpressionModelListener* listener = listeners[i];
            if (!listener)
                continue;
            listener->OnModelChanged(event, this, param);
            if (alive.expired())
                return;
        }
    } catch (...) {
        // If the model survives, an exception still balances the count before it is passed on.
        if (!alive.expired())
            EndDelivery();
        throw;
    }
    EndDelivery();
}

void BrainExpressionModel::EndDelivery()
{
    // Only the end of the outermost delivery erases the slots that RemoveListener nulled.
    if (--deliveries == 0)
        listeners.erase(std::remove(listeners.begin(), listeners.end(), nullptr), listeners.end());
}

bool BrainExpressionModel::AddGene(std::shared_ptr<GeneExpression> dataSet, bool assignColor)
{
    // The data set must hold a first space, and that space's atlas must be this model's; otherwise
    // a runtime_error names the atlas or atlases.
    AtlasSpace* space = dataSet ? dataSet->GetSpace(0) : nullptr;
    if (!space)
        throw std::runtime_error(
            (boost::format("The data set holds no data for the current open atlas (%1%).") % atlas->GetName()).str());
    if (space->GetAtlas() != atlas)
        throw std::runtime_error((boost::format("The atlas meta-data (%1%) does not match the current open atlas (%2%).")
                                  % space->GetAtlas()->GetName() % atlas->GetName())
                                     .str());

    int id = dataSet->GetId();
    // A non-zero id already held is not added again. Without assignColor the held set takes the
    // newcomer's colour, with an event only if it differs, and false is returned. Id 0 never
    // counts as a duplicate.
    if (id != 0) {
        for (std::size_t i = 0; i < dataSets.size(); ++i) {
            if (dataSets[i]->GetId() != id)
                continue;
            if (!assignColor)
                SetGeneColor(static_cast<int>(i), dataSet->color[0], dataSet->color[1], dataSet->color[2]);
            return false;
        }
    }
    if (assignColor) {
        const float* color = kPalette[paletteIndex];
        dataSet->SetColor(color[0], color[1], color[2]);
        paletteIndex = (paletteIndex + 1) % kPaletteSize;
    }
    // A set added while the common range is in force joins it at once, as SetCommonExpressionRange
    // reaches only the sets already held.
    if (commonRange)
        dataSet->displayRange = kCommonDataSetRange;
    dataSets.push_back(std::move(dataSet));
    // The parameter is the new set's index, e.g. 2 when two sets were held before.
    NotifyListeners(kEventGeneAdded, GetGeneCount() - 1);
    return true;
}

GeneExpression* BrainExpressionModel::GetGene(int index) const
{
    // Out of range gives null; the pointer stays valid only while some owner still holds the data
    // set.
    if (index < 0 || index >= GetGeneCount())
        return nullptr;
    return dataSets[static_cast<std::size_t>(index)].get();
}

void BrainExpressionModel::CheckIndex(int index, const char* message) const
{
    if (index < 0 || index >= GetGeneCount())
        throw std::invalid_argument(message);
}

std::vector<std::shared_ptr<GeneExpression>>::iterator BrainExpressionModel::FindDataSet(const GeneExpression* dataSet)
{
    // Matches by pointer identity; end() when absent.
    return std::find_if(dataSets.begin(), dataSets.end(),
                        [dataSet](const std::shared_ptr<GeneExpression>& entry) { return entry.get() == dataSet; });
}

void BrainExpressionModel::RemoveGene(int index)
{
    // Listeners are told while the set is still at its index. Then the probe and the current set
    // are cleared through their setters, each of which may notify, so each step checks that the
    // model is alive.
    CheckIndex(index, "RemoveGene index out of range.");
    // Held until the end, so that listeners still find it whole.
    std::shared_ptr<GeneExpression> removed = dataSets[static_cast<std::size_t>(index)];
    std::weak_ptr<char> alive = lifetime;
    NotifyListeners(kEventGeneRemoved, index);
    if (alive.expired())
        return;
    if (probeGene == removed.get()) {
        SetProbe(nullptr, nullptr, nullptr, true);
        if (alive.expired())
            return;
    }
    if (currentGene == removed.get()) {
        SetCurrentGene(nullptr, true);
        if (alive.expired())
            return;
    }
    // Listeners may have added or removed data sets in the meantime.
    auto entry = static_cast<std::size_t>(index) < dataSets.size() && dataSets[static_cast<std::size_t>(index)] == removed
                     ? dataSets.begin() + index
                     : FindDataSet(removed.get());
    // The index is used only if it still holds the removed set, otherwise a pointer search;
    // nothing is erased when listeners already removed it.
    if (entry != dataSets.end())
        dataSets.erase(entry);
    // The probe and current pointers are dropped only when no entry holds the set any more.
    if (FindDataSet(removed.get()) == dataSets.end())
        Forget(removed.get());
}

void BrainExpressionModel::Forget(const GeneExpression* dataSet)
{
    // Clearing the probe leaves its data set in place when the probe had no
    // point and no space, and listeners may point the model at the data set
    // again while they are told of its removal.
    if (probeGene == dataSet) {
        // Cleared directly, with no notification.
        probeGene = nullptr;
        probeExpressor = nullptr;
        probeSpace = nullptr;
    }
    if (currentGene == dataSet)
        currentGene = nullptr;
}

void BrainExpressionModel::SetGeneColor(int index, float red, float green, float blue)
{
    CheckIndex(index, "SetGeneColor index out of range.");
    GeneExpression* dataSet = dataSets[static_cast<std::size_t>(index)].get();
    // An exact match of all three components is a no-op with no event.
    if (dataSet->color == std::array<float, 3>{red, green, blue})
        return;
    dataSet->SetColor(red, green, blue);
    NotifyListeners(kEventGeneColorChanged, index);
}

void BrainExpressionModel::SetGeneVisible(int index, bool visible)
{
    CheckIndex(index, "SetGeneVisible index out of range.");
    // A counted copy, so the set outlives a listener that removes it during the notification.
    std::shared_ptr<GeneExpression> dataSet = dataSets[static_cast<std::size_t>(index)];
    if (dataSet->visible != visible) {
        dataSet->visible = visible;
        std::weak_ptr<char> alive = lifetime;
        NotifyListeners(kEventGeneVisibilityChanged, index);
        if (alive.expired())
            return;
    }
    // Whatever the new visibility, and even when it did not change, a set that is the probe's gene
    // loses the probe.
    if (dataSet.get() == probeGene)
        SetProbe(nullptr, nullptr, nullptr, true);
}

void BrainExpressionModel::SetGeneColorMode(int mode, bool notify)
{
    const GeneColorModes* modes = atlas->GetGeneColorModes();
    // The same mode or an invalid one changes nothing and notifies no one.
    if (mode == currentColorMode || !modes->IsValidMode(mode))
        return;
    currentColorMode = mode;
    preferredColorMode = mode;
    std::weak_ptr<char> alive = lifetime;
    // The mode's flag picks the common range. That call notifies on its own (parameter 0) whatever
    // `notify` says; `notify` adds a second event carrying the mode.
    SetCommonExpressionRange(modes->GetModeFlag(mode), true);
    if (notify && !alive.expired())
        NotifyListeners(kEventGeneColorModeChanged, mode);
}

void BrainExpressionModel::SetGeneColorModeByName(const std::string& name, bool notify)
{
    const GeneColorModes* modes = atlas->GetGeneColorModes();
    // Unknown names are ignored.
    if (modes->HasMode(name))
        SetGeneColorMode(modes->FindModeId(name), notify);
}

Colormap* BrainExpressionModel::GetGeneColorModeInfo() const
{
    return atlas->GetGeneColorModes()->GetColormap(currentColorMode);
}

void BrainExpressionModel::SetCommonExpressionRange(bool common, bool notify)
{
    commonRange = common;
    // Common puts every held set at -3..3; otherwise each returns to its default range. The common
    // and per-set windows are kept apart, and the chosen one is applied.
    for (const std::shared_ptr<GeneExpression>& dataSet : dataSets)
        dataSet->displayRange = common ? kCommonDataSetRange : dataSet->defaultRange;
    Range window = common ? commonWindow : perGeneWindow;
    std::weak_ptr<char> alive = lifetime;
    SetExpressionWindow(window[0], window[1], notify);
    if (notify && !alive.expired())
        NotifyListeners(kEventGeneColorModeChanged, 0);
}

void BrainExpressionModel::GetWebLinks(const std::vector<GeneExpression*>& selection,
                                       std::vector<std::string>* links) const
{
    std::string viewer;
    try {
        viewer = atlas->GetMultiExperimentViewerUrl(atlas->GetProjectionProject().c_str());
    } catch (const std::exception&) {
        // An atlas without the projection URL set links each experiment on
        // its own.
    }
    std::string ids;
    std::string coloredIds;
    for (GeneExpression* dataSet : selection) {
        if (!dataSet)
            continue;
        // Without a viewer, or for a set that is not a projection, the set's own URL is added at
        // once.
        if (viewer.empty() || !dataSet->IsProjection()) {
            links->push_back(dataSet->GetWebUrl());
            continue;
        }
        if (!ids.empty()) {
            ids += ",";
            coloredIds += ",";
        }
        // Example: ids 12 and 34 coloured (0.9, 0.9, 0) and (0, 0.6, 0.7) give ids "12,34" and
        // coloured "12(229/229/0),34(0/153/178)".
        std::string id = std::to_string(static_cast<unsigned>(dataSet->GetId()));
        ids += id;
        coloredIds += id + "(" + Truncated(dataSet->color[0] * 255.0f) + "/" + Truncated(dataSet->color[1] * 255.0f) + "/"
                      + Truncated(dataSet->color[2] * 255.0f) + ")";
    }
    // With no projection sets there is no combined link.
    if (ids.empty())
        return;
    if (probeExpressor && probeSpace) {
        const float* spacing = probeSpace->GetViewVolumeSpacing();
        // Only with both a probe expressor and a probe space is the probe's x, y, z, each times
        // the space's view volume spacing, appended as coords.
        coloredIds += "&coords=" + Truncated(spacing[0] * probeExpressor->x) + ","
                      + Truncated(spacing[1] * probeExpressor->y) + "," + Truncated(spacing[2] * probeExpressor->z);
    }
    // The viewer URL is a boost::format string: its first placeholder gets the id list and its
    // second the coloured list. This link comes after any single ones.
    links->push_back((boost::format(viewer) % ids % coloredIds).str());
}

void BrainExpressionModel::ResetPalette()
{
    // This affects every model in the process, since the index is shared.
    paletteIndex = 0;
}
