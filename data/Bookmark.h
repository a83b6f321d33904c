#pragma once

#include "atlas/StructureMask.h"

#include <array>
#include <ostream>
#include <string>

class AtlasSpace;
class BrainExpressionModel;
class BrainOntology;

// The parts of a view that a bookmark can carry, as bits of its settings
// mask. The colour mode of the thresholds part and the whole seed part live in
// memory only: the bookmarks file never holds them.
constexpr int kBookmarkExpressionFilter = 0x01;
constexpr int kBookmarkAtlasStructures = 0x02;
constexpr int kBookmarkViewAngle = 0x04;
constexpr int kBookmarkZoom = 0x08;
constexpr int kBookmarkSections = 0x10;
constexpr int kBookmarkClippingPlanes = 0x20;
constexpr int kBookmarkThresholds = 0x40;
constexpr int kBookmarkSeed = 0x80;

// A named snapshot of part of a window's view. Only the parts in the settings
// mask are captured, applied and written; every other part holds its unset
// value. A value type: the bookmarks tree, the transition animator and the
// file reader each keep copies, and the animator reads the members directly.
class Bookmark
{
public:
    using Range = std::array<float, 2>;

    // Reset, with the name empty and the mask 0.
    Bookmark();
    // Every part unset; the caller fills the parts of the mask.
    Bookmark(const char* name, int mask);
    // The parts of the mask as the model holds them now.
    Bookmark(const char* name, int mask, BrainExpressionModel* model);
    Bookmark(const Bookmark&) = default;
    virtual ~Bookmark() = default;

    // Every part back to its unset value; the name and mask too when asked.
    virtual void Reset(bool clearName);
    virtual Bookmark& operator=(const Bookmark&) = default;
    virtual const char* GetName() const { return name.c_str(); }
    // Calls the model's setters for the parts of the mask, each telling the
    // model's listeners.
    virtual void ApplyTo(BrainExpressionModel* model) const;
    // The bookmark element, `indent` spaces before its own lines, one line at
    // a time with a line feed and a flush after each.
    virtual void WriteXml(std::ostream& out, const BrainOntology* ontology, int indent) const;

    std::string name;
    int settingsMask = 0;
    StructureMask expressionFilter;
    StructureMask atlasStructures;
    // Per axis; a hidden plane's position is -1 unless captured from a model.
    std::array<float, 3> mprPlanePositions{};
    std::array<bool, 3> mprPlaneVisible{};
    // Per axis, (lower, upper).
    std::array<Range, 3> cuttingPlanes{};
    // Quaternion x, y, z, w.
    std::array<float, 4> rotation{};
    std::array<float, 3> origin{};
    Range levelThreshold{};
    Range densityThreshold{};
    Range expressionWindow{};
    int geneColorMode = 3;
    std::array<float, 3> seedPosition{};
    // Not owned; valid while the atlas it was captured from stays loaded.
    AtlasSpace* seedSpace = nullptr;
    float zoom = 40.0f;

private:
    void ApplyCuttingPlanes(BrainExpressionModel* model) const;
};
