#pragma once

#include "atlas/StructureMask.h"
#include "core/Vector3.h"
#include "scene/layers/ExpressorPainter.h"

#include <cstddef>
#include <memory>
#include <vector>

class AtlasSpace;
class BrainExpressionModel;
class GeneExpression;
class SpaceScene;
struct Expressor;
struct ExpressorGroup;
class ExpressorRules;

// One data set drawn in one space's scene as a cloud of small glyphs, one per
// point, sized by the point's values and coloured, filtered and clipped as
// the window's model says. Every structure's points go into a display list
// of their own, compiled only when the layer is dirty, so that a steady view
// costs one list call per shown structure; while the user drags, the points
// are drawn at once as larger, cheaper octahedra. Projection data sets also
// draw the stream line that starts at each of their first points.
class ExpressionRenderer
{
public:
    // fixedGlyphSize gives every point the same size (the sample points of
    // the human atlas).
    ExpressionRenderer(SpaceScene* scene, GeneExpression* dataSet, bool fixedGlyphSize);
    virtual ~ExpressionRenderer();
    ExpressionRenderer(const ExpressionRenderer&) = delete;
    ExpressionRenderer& operator=(const ExpressionRenderer&) = delete;

    virtual GeneExpression* GetDataSet();
    // A hidden data set draws nothing. The selection pass names each shown
    // point nameBase + its id, excluded structures included.
    virtual void Draw(bool selectionPass, int nameBase);
    // The probed point, larger and green.
    virtual void DrawHighlight(const Expressor* expressor);
    // The distance from the origin to the nearest shown point whose glyph the
    // ray passes through, less the glyph's radius; that point's id goes to
    // expressorId (0 when none). FLT_MAX when nothing is hit, -1 for a hidden
    // data set (the id then unchanged). The direction is unit length.
    virtual float Pick(const Vector3& origin, const Vector3& direction, int* expressorId);
    // Marks the lists for rebuilding when forced or when the model's colour
    // mode is no longer the one they were compiled with.
    virtual void RefreshColorMode(bool force);
    virtual void Invalidate();
    // Points in these structures are neither drawn, highlighted nor picked.
    virtual void SetExcludedStructures(const StructureMask& mask);
    // Compiles every structure's list (the filter is applied when the lists
    // are called), or draws the shown points at once.
    virtual void DrawExpressors(bool compile);
    virtual float GetGlyphSize(const Expressor* expressor);

    bool IsDirty() const { return dirty; }
    // Tests watch the drawing through a painter of their own.
    void SetPainter(std::unique_ptr<ExpressorPainter> newPainter);

protected:
    SpaceScene* GetScene() const { return scene; }
    BrainExpressionModel* GetModel() const;
    AtlasSpace* GetSpace() const;
    ExpressorPainter& Painter() { return *painter; }
    // Null when the data set has no table in the scene's space.
    std::vector<ExpressorGroup>* GetGroups() const;
    bool IsExcluded(const Expressor& expressor) const;

    bool dirty = true;
    GeneExpression* dataSet;

private:
    void DrawGroup(const ExpressorGroup& group, const ExpressorRules& rules, bool fast);
    void DrawSelectionNames(int nameBase);
    // Each candidate point of the groups in the filter that passes the
    // value, threshold, box and colour tests, and the exclusion unless told
    // not to.
    template <class Candidate, class Visit> void VisitShownPoints(bool withExcluded, Candidate candidate, Visit visit);
    // Lists for every structure of the ontology and at least every group.
    bool MakeLists(std::size_t groupCount);

    std::unique_ptr<ExpressorPainter> painter;
    int listCount = 0;
    SpaceScene* scene;
    int compiledColorMode = 0;
    StructureMask excludedStructures;
    bool fixedGlyphSize;
};

// Whether the model still shows the point: its own structure in the filter,
// its value within both thresholds, its position in the clipping box and,
// with a colour table, its colour not black. The scene drops the probe when
// this turns false.
bool IsExpressorVisible(BrainExpressionModel* model, AtlasSpace* space, const Expressor* expressor,
                        GeneExpression* dataSet);
