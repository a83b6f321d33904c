#pragma once

#include "atlas/StructureMask.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class Atlas;
class AtlasSpace;
class BrainExpressionModelListener;
class Colormap;
class GeneExpression;
struct BrainStructure;
struct Expressor;

// What one atlas window shows: its atlas, the data sets in load order, the
// probed point with the seed that follows it, the structure selections, the
// colour mode and every view parameter. Whatever draws or lists the window
// reads it and registers as a listener; whatever changes the content calls
// its setters.
//
// A setter with a `notify` flag tells the listeners only when the flag is
// set. Most setters stay silent when the value is unchanged; the section
// position, rotation and origin setters tell on every call, and so do the
// data-set colour and visibility setters, adding and removing data sets and
// the selections by data set or by default, which take no flag.
//
// Listeners may change or delete the model while they are told: every
// operation that goes on after telling them first checks that the model
// still exists.
class BrainExpressionModel
{
public:
    // The model keeps its atlas's spaces' images loaded. It shares an atlas
    // of the atlas set, which a rescan then cannot free under it; any other
    // atlas must outlive the model. Reads the display settings of the user's
    // preferences.
    explicit BrainExpressionModel(Atlas* atlas);
    // Writes the display settings; tells nobody.
    ~BrainExpressionModel();
    BrainExpressionModel(const BrainExpressionModel&) = delete;
    BrainExpressionModel& operator=(const BrainExpressionModel&) = delete;

    void SavePreferences();
    Atlas* GetAtlas() { return atlas; }
    const Atlas* GetAtlas() const { return atlas; }

    void AddListener(BrainExpressionModelListener* listener);
    void RemoveListener(BrainExpressionModelListener* listener);
    // Tells every listener, including those registered while it runs.
    void NotifyListeners(int event, int param);

    // Data sets. AddGene throws std::runtime_error when the data set has no
    // space of this model's atlas; it returns false, adding nothing, for a
    // data set whose id is loaded already. The index setters throw
    // std::invalid_argument for an index out of range.
    bool AddGene(std::shared_ptr<GeneExpression> dataSet, bool assignColor);
    int GetGeneCount() const { return static_cast<int>(dataSets.size()); }
    // Null out of range.
    GeneExpression* GetGene(int index) const;
    void RemoveGene(int index);
    void SetGeneColor(int index, float red, float green, float blue);
    void SetGeneVisible(int index, bool visible);
    // Every loaded data set's own web page, the projection experiments in
    // one combined link at the end.
    void GetWebLinks(const std::vector<GeneExpression*>& selection, std::vector<std::string>* links) const;

    // Colour mode and the common display range of the diverging modes.
    void SetGeneColorMode(int mode, bool notify);
    // A name the atlas's modes do not have is ignored.
    void SetGeneColorModeByName(const std::string& name, bool notify);
    int GetGeneColorMode() const { return currentColorMode; }
    // Null when the current mode has no colour map.
    Colormap* GetGeneColorModeInfo() const;
    void SetCommonExpressionRange(bool common, bool notify);
    bool UsesCommonExpressionRange() const { return commonRange; }

    // Probe, current data set and seed.
    // All null clears the probe; a point inside its space moves the seed.
    void SetProbe(GeneExpression* dataSet, AtlasSpace* space, Expressor* expressor, bool notify);
    AtlasSpace* GetProbeSpace() const { return probeSpace; }
    GeneExpression* GetProbeGene() const { return probeGene; }
    // -1 without a probe.
    int GetProbeGeneIndex() const;
    Expressor* GetProbeExpressor() { return probeExpressor; }
    const Expressor* GetProbeExpressor() const { return probeExpressor; }
    // True when the probed data set gives an address.
    bool GetProbeUrl(std::string* url) const;
    void SetCurrentGene(GeneExpression* dataSet, bool notify);
    GeneExpression* GetCurrentGene() const { return currentGene; }
    // Each coordinate a fraction of the seed space's dimensions.
    void SetSeed(const float position[3], AtlasSpace* space, bool notify);
    const float* GetSeedPosition() const { return seedPosition.data(); }
    AtlasSpace* GetSeedSpace() const { return seedSpace; }
    void SetSeedVisible(bool visible, bool notify);
    bool IsSeedVisible() const { return seedVisible; }

    // Structure selections.
    void SetExpressionFilter(const StructureMask& mask, bool notify);
    const StructureMask& GetExpressionFilter() const { return expressionFilter; }
    void SetAtlasStructures(const StructureMask& mask, bool notify);
    const StructureMask& GetAtlasStructures() const { return atlasStructures; }
    // The structures where the data sets at these indices express.
    void SelectStructuresOfGenes(const int* indices, int count);
    void SelectDefaultStructures();
    void SelectBasicStructures();
    void SetHighlightedStructure(const BrainStructure* structure, bool notify);
    const BrainStructure* GetHighlightedStructure() const { return highlightedStructure; }

    // Section planes, per axis of the atlas volume, positions 0 to 1. An
    // axis outside 0 to 2 makes SetMprPlanePosition throw
    // std::invalid_argument; the other calls ignore it.
    void SetMprPlanePosition(int axis, float position, bool notify);
    float GetMprPlanePosition(int axis) const;
    void SetMprPlaneVisible(int axis, bool visible, bool notify);
    bool IsMprPlaneVisible(int axis) const;
    // By plane of section, through the atlas's plane mapping.
    void SetSectionPlaneVisible(int plane, bool visible, bool notify);
    bool IsSectionPlaneVisible(int plane) const;

    // The clipping box; an axis outside 0 to 2 throws std::invalid_argument.
    // A bound of 0 imposes nothing; otherwise each new bound is kept this
    // far from the other one, so that the box never collapses.
    static constexpr float cuttingPlaneGap = 0.0001f;
    void SetCuttingPlane(int axis, float value, bool lower, bool notify);
    float GetCuttingPlane(int axis, bool lower) const;
    void SetCuttingPlanesVisible(bool visible, bool notify);
    bool AreCuttingPlanesVisible() const { return cuttingPlanesVisible; }

    // Camera: rotation quaternion x, y, z, w; origin offset; zoom 15 to 250.
    void SetRotation(const float quaternion[4], bool notify);
    const float* GetRotation() const { return rotation.data(); }
    void SetOrigin(const float origin[3], bool notify);
    const float* GetOrigin() const { return origin.data(); }
    void SetZoom(float zoom, bool notify);
    float GetZoom() const { return zoom; }
    // The view settings back to the atlas's defaults, the zoom to 40.
    void ResetView();
    void ResetViewSettings();
    void RequestRefresh();

    // Thresholds as (lower, upper); an upper below 0 means no upper bound.
    void SetExpressionLevelThreshold(float lower, float upper, bool notify);
    void GetExpressionLevelThreshold(float& lower, float& upper) const;
    const float* GetExpressionLevelThreshold() const { return levelThreshold.data(); }
    void SetExpressionDensityThreshold(float lower, float upper, bool notify);
    void GetExpressionDensityThreshold(float& lower, float& upper) const;
    const float* GetExpressionDensityThreshold() const { return densityThreshold.data(); }
    void SetVolumeThreshold(float lower, float upper, bool notify);
    const float* GetVolumeThreshold() const { return volumeThreshold.data(); }
    void SetSeedThreshold(float lower, float upper, bool notify);
    const float* GetSeedThreshold() const { return seedThreshold.data(); }
    void SetThresholdControlsVisible(bool visible, bool notify);
    bool AreThresholdControlsVisible() const { return thresholdControlsVisible; }
    // The active window: the common one while the common range is in use,
    // else the per-gene one.
    void SetExpressionWindow(float lower, float upper, bool notify);
    void GetExpressionWindow(float& lower, float& upper) const;
    const float* GetExpressionWindow() const;

    // Display values without rules of their own.
    void SetImageAlpha(float alpha, bool notify);
    float GetImageAlpha() const { return imageAlpha; }
    void SetAnnotationAlpha(float alpha, bool notify);
    float GetAnnotationAlpha() const { return annotationAlpha; }
    void SetCompassLocation(int location, bool notify);
    int GetCompassLocation() const { return compassLocation; }
    void SetMeshDisplayStyle(int style, bool notify);
    int GetMeshDisplayStyle() const { return meshDisplayStyle; }
    void SetAtlasImageMode(int mode, bool notify);
    int GetAtlasImageMode() const { return atlasImageMode; }

    // Told to nobody.
    void SetToolMode(int mode) { toolMode = mode; }
    int GetToolMode() const { return toolMode; }
    void SetInteracting(bool value) { interacting = value; }
    bool IsInteracting() const { return interacting; }
    void SetPickedPoint(const float point[3]);
    const float* GetPickedPoint() const { return pickedPoint.data(); }

    // The data-set palette is shared by every window of the process; tests
    // start it again from its first colour.
    static void ResetPalette();

private:
    using Range = std::array<float, 2>;

    // Stores a threshold pair by the rule shared by all four; true when it
    // changed.
    static bool StoreThreshold(Range& threshold, float lower, float upper);
    std::vector<std::shared_ptr<GeneExpression>>::iterator FindDataSet(const GeneExpression* dataSet);
    void CheckIndex(int index, const char* message) const;
    // The axis that shows a plane of section; -1 for a plane or a mapping
    // outside 0 to 2.
    int AxisOfPlane(int plane) const;
    void ApplyDisplaySettings();
    void ApplyPreferredColorMode(int mode);
    // Clears every pointer into a data set that has left the model.
    void Forget(const GeneExpression* dataSet);
    void EndDelivery();

    // First, so that the atlas outlives everything made from it.
    std::shared_ptr<Atlas> atlasShare;
    Atlas* atlas;
    std::vector<BrainExpressionModelListener*> listeners;
    // Deliveries under way; while there are any, removed listeners leave a
    // null entry so that the walks keep their places.
    int deliveries = 0;
    // Expires with the model: how a step after a notification learns that a
    // listener deleted it.
    std::shared_ptr<char> lifetime = std::make_shared<char>();
    std::vector<std::shared_ptr<GeneExpression>> dataSets;

    std::array<float, 3> mprPlanePositions{};
    std::array<bool, 3> mprPlaneVisible{};
    std::array<float, 3> seedPosition{};
    bool seedVisible = false;
    AtlasSpace* seedSpace = nullptr;
    std::array<Range, 3> cuttingPlanes{};
    bool cuttingPlanesVisible = false;
    bool interacting = false;
    bool thresholdControlsVisible = true;
    float zoom = 40.0f;
    std::array<float, 4> rotation{};
    std::array<float, 3> origin{};
    float annotationAlpha = 0.15f;
    float imageAlpha = 0.5f;
    Range levelThreshold{};
    Range densityThreshold{};
    Range volumeThreshold{};
    Range seedThreshold{};
    Range perGeneWindow{};
    Range commonWindow{};
    int toolMode = 0;
    int meshDisplayStyle = 0;
    int currentColorMode = 3;
    int preferredColorMode = 3;
    int atlasImageMode = 2;
    int compassLocation = 0;
    StructureMask expressionFilter;
    StructureMask atlasStructures;
    const BrainStructure* highlightedStructure = nullptr;
    GeneExpression* currentGene = nullptr;
    std::array<float, 3> pickedPoint{};
    bool commonRange = false;
    AtlasSpace* probeSpace = nullptr;
    GeneExpression* probeGene = nullptr;
    Expressor* probeExpressor = nullptr;
    int probeSampleKey = 0;
    AtlasSpace* probeSampleSpace = nullptr;
};
