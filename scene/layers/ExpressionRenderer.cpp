/*
 * Draws one data set's points as glyphs, through an ExpressorPainter, for drawing, highlighting,
 * selection and ray picking. ExpressorRules, built afresh on each pass, decides which points show
 * and their colour index; GlyphColors turns that index into a colour, and GetGlyphSize gives the
 * size. When dirty, DrawExpressors(true) compiles one list per group index, applying no filter.
 * Draw then calls only the lists of groups in the filter. While the model is interacting, points
 * are drawn directly with cheaper, larger glyphs. The scope guards pair the painter's Begin/End
 * calls even when drawing throws.
 */
#include "scene/layers/ExpressionRenderer.h"

#include "atlas/Atlas.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "atlas/Colormap.h"
#include "core/FloatLimits.h"
#include "core/UserPreferences.h"
#include "core/VectorMath.h"
#include "data/BrainExpressionModel.h"
#include "data/Expressor.h"
#include "data/ExpressorGroup.h"
#include "data/GeneExpression.h"
#include "scene/common/SpaceScene.h"
#include "scene/layers/ExpressorRules.h"
#include "scene/layers/GLExpressorPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

// Keeps the painter's triangle primitive open for as long as it lives, so
// that an exception cannot leave it open.
class TriangleBatch
{
public:
    // Opens the primitive on construction and closes it on destruction, so an optional of this
    // type closes the batch when its loop body or function ends.
    explicit TriangleBatch(ExpressorPainter& painter) : painter(painter) { painter.BeginTriangles(); }
    ~TriangleBatch() { painter.EndTriangles(); }
    TriangleBatch(const TriangleBatch&) = delete;
    TriangleBatch& operator=(const TriangleBatch&) = delete;

private:
    ExpressorPainter& painter;
};

// The same for a display list being compiled.
class ListCompilation
{
public:
    // Compiles list `index` until this object is destroyed, which in DrawExpressors is the end of
    // one loop pass.
    ListCompilation(ExpressorPainter& painter, int index) : painter(painter) { painter.BeginList(index); }
    ~ListCompilation() { painter.EndList(); }
    ListCompilation(const ListCompilation&) = delete;
    ListCompilation& operator=(const ListCompilation&) = delete;

private:
    ExpressorPainter& painter;
};

bool FasterDrawingPreferred()
{
    return UserPreferences::Instance()->GetFasterLowerQualityExpressorDrawing();
}

// Turns a point's colour index into the colour it is drawn in.
class GlyphColors
{
public:
    GlyphColors(const ExpressorRules& rules, const BrainExpressionModel& model, const GeneExpression& dataSet)
        : table(rules.GetColorTable())
        , atlasColors(model.GetGeneColorMode() == 1)
        , offset(model.GetAtlas()->IsHumanAtlasC() ? 0.75f : 0.0f)
        , dataSetColor(dataSet.color.data())
    {
    }

    // The colour before brightness goes to `base`; the result to `rgb`.
    void Compute(int index, const BrainStructure* groupStructure, float base[3], float rgb[3]) const
    {
        // Index 255 gives full brightness 1.0 and index 0 gives 0, before the offset.
        float brightness = static_cast<float>(index) / 255;
        // A valid colour table takes precedence over atlas colours and the data set's own colour.
        if (table) {
            unsigned char entry[3];
            table->GetEntry(index, entry);
            for (int c = 0; c < 3; ++c)
                base[c] = static_cast<float>(entry[c]) / 255;
        } else if (atlasColors && groupStructure) {
            base[0] = static_cast<float>(groupStructure->red) / 255;
            base[1] = static_cast<float>(groupStructure->green) / 255;
            base[2] = static_cast<float>(groupStructure->blue) / 255;
            // Atlas colours are dimmed to 70%, so index 255 gives 0.7 times the structure colour.
            brightness *= 0.7f;
        } else {
            // The data set colour is used unscaled as base; only rgb gets the brightness.
            std::copy(dataSetColor, dataSetColor + 3, base);
        }
        // The offset keeps human atlas C points visible at low indices: index 0 gives 0.75 times
        // base.
        for (int c = 0; c < 3; ++c)
            rgb[c] = base[c] * (brightness + offset);
    }

private:
    const Colormap* table;
    bool atlasColors;
    float offset;
    const float* dataSetColor;
};

float Distance(const Vector3& a, const Vector3& b)
{
    Vector3 d;
    Subtract(a, b, &d);
    return std::sqrt(Dot(d, d));
}

}

ExpressionRenderer::ExpressionRenderer(SpaceScene* scene, GeneExpression* dataSet, bool fixedGlyphSize)
    : dataSet(dataSet)
    , painter(std::make_unique<GLExpressorPainter>())
    , scene(scene)
    , fixedGlyphSize(fixedGlyphSize)
{
}

ExpressionRenderer::~ExpressionRenderer() = default;

GeneExpression* ExpressionRenderer::GetDataSet()
{
    return dataSet;
}

// The new painter has none of the old lists, so the count is cleared and the next Draw recompiles.
void ExpressionRenderer::SetPainter(std::unique_ptr<ExpressorPainter> newPainter)
{
    painter = std::move(newPainter);
    listCount = 0;
    dirty = true;
}

BrainExpressionModel* ExpressionRenderer::GetModel() const
{
    return scene->GetModel();
}

AtlasSpace* ExpressionRenderer::GetSpace() const
{
    return scene->GetAtlasSpace();
}

std::vector<ExpressorGroup>* ExpressionRenderer::GetGroups() const
{
    return dataSet->GetExpressorGroups(GetSpace());
}

bool ExpressionRenderer::IsExcluded(const Expressor& expressor) const
{
    return expressor.structure && expressor.structure->selfMask.Intersects(excludedStructures);
}

void ExpressionRenderer::SetExcludedStructures(const StructureMask& mask)
{
    excludedStructures = mask;
}

void ExpressionRenderer::RefreshColorMode(bool force)
{
    // compiledColorMode is recorded when DrawExpressors compiles, so a changed mode triggers
    // exactly one recompile.
    if (force || GetModel()->GetGeneColorMode() != compiledColorMode)
        dirty = true;
}

void ExpressionRenderer::Invalidate()
{
    dirty = true;
}

float ExpressionRenderer::GetGlyphSize(const Expressor* expressor)
{
    if (fixedGlyphSize)
        return 1.75f;
    // Example: density 2000 gives 2; with intensity 5, t is 10 and the size is 10 / 25 = 0.4.
    float density = expressor->density / 1000;
    if (dataSet->IsProjection())
        return ClampFloat(std::fabs(expressor->intensity) * density / 255, 0.2f, 0.35f);
    float t = density * expressor->intensity;
    // Any t above 20 caps the size at 1.0, so sizes jump from 0.8 straight to 1.0.
    float size = t > 20 ? 1.0f : t / 25;
    // Also for a size that is not a number.
    return size >= 0.05f ? size : 0.05f;
}

bool ExpressionRenderer::MakeLists(std::size_t groupCount)
{
    // A negative structure count counts as 0. Example: 800 structures and 12 groups need 800
    // lists.
    auto needed = static_cast<std::size_t>(std::max(GetModel()->GetAtlas()->GetOntology()->GetStructureCount(), 0));
    needed = std::max(needed, groupCount);
    // Existing lists are kept when there are enough of them; asking the painter again would drop
    // the lists already made.
    if (static_cast<std::size_t>(listCount) >= needed && listCount > 0)
        return true;
    // On failure listCount becomes 0, so Draw calls no lists.
    listCount = painter->MakeLists(static_cast<int>(needed)) ? static_cast<int>(needed) : 0;
    return listCount > 0;
}

void ExpressionRenderer::DrawExpressors(bool compile)
{
    BrainExpressionModel* model = GetModel();
    std::vector<ExpressorGroup>* groups = GetGroups();
    // Compiled lists always use the full-quality glyphs unless the user prefers faster drawing.
    bool fast = FasterDrawingPreferred() || (!compile && model->IsInteracting());
    // A failed list allocation returns with dirty still set, so the next Draw tries again.
    if (compile && !MakeLists(groups ? groups->size() : 0))
        return;
    if (groups) {
        ExpressorRules rules(*model, *GetSpace(), *dataSet);
        for (std::size_t i = 0; i < groups->size(); ++i) {
            const ExpressorGroup& group = (*groups)[i];
            std::optional<ListCompilation> list;
            // Every group index gets its list compiled, even an empty group, so stale contents
            // from an earlier compile are replaced.
            if (compile)
                list.emplace(*painter, static_cast<int>(i));
            // The filter is skipped when compiling because Draw applies it when calling the lists;
            // a filter change then needs no recompile.
            if (!group.expressors.empty() && (compile || rules.InFilter(group.structure)))
                DrawGroup(group, rules, fast);
        }
    }
    if (compile) {
        compiledColorMode = model->GetGeneColorMode();
        dirty = false;
    }
}

void ExpressionRenderer::DrawGroup(const ExpressorGroup& group, const ExpressorRules& rules, bool fast)
{
    const GlyphColors colors(rules, *GetModel(), *dataSet);
    const bool projection = dataSet->IsProjection();
    const float sizeFactor = fast ? 2.0f : 1.0f;
    // The points made from stream lines come first: cubes with their lines,
    // outside the batch that the other points share.
    const std::size_t lineCount = projection ? group.streamLines.size() : 0;
    // The triangle batch opens at the first non-line point; if every point has a line, it never
    // opens.
    std::optional<TriangleBatch> batch;
    int previousIndex = -1;
    float base[3] = {0, 0, 0};
    for (std::size_t j = 0; j < group.expressors.size(); ++j) {
        // This comes before the skip tests, so the batch opens even when point lineCount itself is
        // hidden.
        if (j == lineCount)
            batch.emplace(*painter);
        const Expressor* expressor = group.expressors[j];
        int index = 0;
        if (!expressor || IsExcluded(*expressor) || !rules.Shows(*expressor, &index))
            continue;
        // The painter colour is only set when the index changes. base keeps the last computed
        // colour, which also colours the stream line.
        if (index != previousIndex) {
            float rgb[3];
            colors.Compute(index, group.structure, base, rgb);
            painter->Color(rgb[0], rgb[1], rgb[2], 1.0f);
            previousIndex = index;
        }
        float size = GetGlyphSize(expressor) * sizeFactor;
        // Line points draw a cube, which is its own primitive, plus their stream line. Both happen
        // before the batch opens.
        if (j < lineCount) {
            painter->Cube(expressor->x, expressor->y, expressor->z, size);
            painter->Line(group.streamLines[j], base, fast);
            continue;
        }
        if (projection)
            size *= 0.75f;
        // In fast mode octahedra join the open batch. Icosahedra are drawn with ownPrimitive
        // false, which also puts them into the open batch.
        if (fast)
            painter->Octahedron(expressor->x, expressor->y, expressor->z, size, true);
        else
            painter->Icosahedron(expressor->x, expressor->y, expressor->z, size, false);
    }
}

void ExpressionRenderer::Draw(bool selectionPass, int nameBase)
{
    if (!dataSet->visible)
        return;
    if (selectionPass) {
        DrawSelectionNames(nameBase);
        return;
    }
    BrainExpressionModel* model = GetModel();
    // While interacting, points are drawn directly and the lists are not touched, even if they are
    // dirty.
    if (model->IsInteracting()) {
        DrawExpressors(false);
        return;
    }
    if (dirty)
        DrawExpressors(true);
    std::vector<ExpressorGroup>* groups = GetGroups();
    if (!groups)
        return;
    const StructureMask& filter = model->GetExpressionFilter();
    // Group indices beyond listCount have no list and are not drawn.
    std::size_t lists = std::min(groups->size(), static_cast<std::size_t>(listCount));
    for (std::size_t i = 0; i < lists; ++i) {
        const ExpressorGroup& group = (*groups)[i];
        if (!group.expressors.empty() && group.structure && group.structure->selfMask.Intersects(filter))
            painter->CallList(static_cast<int>(i));
    }
}

template <class Candidate, class Visit>
void ExpressionRenderer::VisitShownPoints(bool withExcluded, Candidate candidate, Visit visit)
{
    std::vector<ExpressorGroup>* groups = GetGroups();
    if (!groups)
        return;
    ExpressorRules rules(*GetModel(), *GetSpace(), *dataSet);
    for (const ExpressorGroup& group : *groups) {
        if (group.expressors.empty() || !rules.InFilter(group.structure))
            continue;
        for (const Expressor* expressor : group.expressors) {
            int index = 0;
            // The candidate test comes first and runs only for non-null points, right before that
            // point's visit; Pick relies on this order to pass the radius on.
            if (expressor && candidate(*expressor) && (withExcluded || !IsExcluded(*expressor))
                && rules.Shows(*expressor, &index))
                visit(*expressor);
        }
    }
}

void ExpressionRenderer::DrawSelectionNames(int nameBase)
{
    auto every = [](const Expressor&) { return true; };
    VisitShownPoints(true, every, [&](const Expressor& expressor) {
        // The sum is formed in 64 bits and then converted to unsigned.
        painter->LoadName(static_cast<unsigned>(static_cast<std::int64_t>(nameBase) + expressor.id));
        // Selection uses plain, unscaled glyph sizes as cubes, whatever the quality mode.
        painter->Cube(expressor.x, expressor.y, expressor.z, GetGlyphSize(&expressor));
    });
}

void ExpressionRenderer::DrawHighlight(const Expressor* expressor)
{
    if (!expressor || !expressor->structure || IsExcluded(*expressor))
        return;
    // The highlight is drawn outside any batch, so the icosahedron takes its own primitive.
    painter->Color(0.0f, 0.8f, 0.0f, 1.0f);
    float size = GetGlyphSize(expressor);
    if (FasterDrawingPreferred())
        painter->Octahedron(expressor->x, expressor->y, expressor->z, size * 2.25f, false);
    else
        painter->Icosahedron(expressor->x, expressor->y, expressor->z, size * 1.5f, true);
}

float ExpressionRenderer::Pick(const Vector3& origin, const Vector3& direction, int* expressorId)
{
    if (!dataSet->visible)
        return -1.0f;
    *expressorId = 0;
    float best = FLT_MAX;
    // Few points lie on the ray: the distance goes before the other tests.
    float radius = 0;
    auto onRay = [&](const Expressor& expressor) {
        // A minimum radius of 0.15 keeps tiny glyphs pickable.
        radius = std::max(GetGlyphSize(&expressor), 0.15f);
        return PointLineDistance(origin, direction, {expressor.x, expressor.y, expressor.z}) <= radius;
    };
    VisitShownPoints(false, onRay, [&](const Expressor& expressor) {
        // Distances are measured from the ray origin and shortened by the glyph radius, so a
        // larger glyph can win over a nearer centre.
        float distance = Distance(origin, {expressor.x, expressor.y, expressor.z}) - radius;
        if (distance < best) {
            best = distance;
            *expressorId = expressor.id;
        }
    });
    return best;
}

bool IsExpressorVisible(BrainExpressionModel* model, AtlasSpace* space, const Expressor* expressor,
                        GeneExpression* dataSet)
{
    // A null argument counts as not visible rather than as an error.
    if (!model || !space || !expressor || !dataSet)
        return false;
    ExpressorRules rules(*model, *space, *dataSet);
    if (!rules.InFilter(expressor->structure))
        return false;
    float value = rules.Value(*expressor);
    if (!rules.PassesThresholds(value, expressor->density) || !rules.GetBox().Contains(*expressor))
        return false;
    return !rules.HidesIndex(rules.ColorIndex(std::fabs(value)));
}
