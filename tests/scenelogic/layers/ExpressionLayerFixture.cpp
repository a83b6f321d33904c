/*
 * Implements the expression-layer fixture and the RecordingPainter queries over its recorded
 * calls. The constructor makes the model, points the fake renderer at it, creates the fake scene
 * and gives the data set one group per ontology structure at that structure's index. ResetModel
 * then opens every threshold, the box and the filter. AddPoint keeps each point in the points
 * deque and puts its address in the group, so groups hold pointers into that deque and ClearPoints
 * empties both.
 */
#include "ExpressionLayerFixture.h"

#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"

#include <algorithm>

int RecordingPainter::Count(PaintCall::Kind kind) const
{
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [kind](const PaintCall& call) { return call.kind == kind; }));
}

std::vector<PaintCall> RecordingPainter::Only(std::vector<PaintCall::Kind> kinds) const
{
    std::vector<PaintCall> selected;
    for (const PaintCall& call : calls) {
        if (std::find(kinds.begin(), kinds.end(), call.kind) != kinds.end())
            selected.push_back(call);
    }
    return selected;
}

std::string RecordingPainter::Letters() const
{
    // Indexed by PaintCall::Kind, so these letters must stay in the enumerators' order.
    static const char letters[] = "MBEC[]cQOILN";
    std::string text;
    for (const PaintCall& call : calls)
        text += letters[call.kind];
    return text;
}

ExpressionLayerTest::ExpressionLayerTest()
{
    model = std::make_unique<BrainExpressionModel>(atlas.get());
    renderer.model = model.get();
    scene = std::make_unique<FakeSpaceScene>(&renderer, Space());
    dataSet.AddSpace(Space());
    const BrainOntology* ontology = atlas->GetOntology();
    std::vector<ExpressorGroup>& groups = *dataSet.GetExpressorGroups(Space());
    // Groups are sized to the structure count and matched by index, which Group and GroupIndex
    // rely on.
    groups.resize(static_cast<std::size_t>(ontology->GetStructureCount()));
    for (std::size_t i = 0; i < groups.size(); ++i)
        groups[i].structure = ontology->GetStructureByIndex(static_cast<unsigned>(i));
    dataSet.SetColor(1.0f, 0.5f, 0.25f);
    ResetModel();
}

void ExpressionLayerTest::ResetModel()
{
    model->SetCommonExpressionRange(false, false);
    model->SetGeneColorMode(0, false);
    model->SetExpressionDensityThreshold(0, 0, false);
    model->SetExpressionLevelThreshold(0, 0, false);
    model->SetExpressionWindow(0, 255, false);
    model->SetExpressionFilter(atlas->GetOntology()->CreateFullStructureMask(), false);
    for (int axis = 0; axis < 3; ++axis) {
        // Lower planes at 0 and upper planes at 1 make the clipping box the whole volume.
        model->SetCuttingPlane(axis, 0, true, false);
        model->SetCuttingPlane(axis, 1, false, false);
    }
    model->SetInteracting(false);
}

void ExpressionLayerTest::ClearPoints()
{
    for (ExpressorGroup& group : *dataSet.GetExpressorGroups(Space())) {
        group.expressors.clear();
        group.streamLines.clear();
    }
    points.clear();
}

ExpressionLayerTest::~ExpressionLayerTest()
{
    // Destroys the model here, before the scene, renderer and data set, which are torn down after
    // this body even though the model was built first.
    model.reset();
}

int ExpressionLayerTest::GroupIndex(const std::string& acronym) const
{
    return Structure(acronym)->index;
}

ExpressorGroup& ExpressionLayerTest::Group(const std::string& acronym)
{
    return (*dataSet.GetExpressorGroups(Space()))[static_cast<std::size_t>(GroupIndex(acronym))];
}

Expressor* ExpressionLayerTest::AddPoint(const std::string& acronym, float x, float y, float z, float intensity,
                                         float density)
{
    // Ids start at 1, leaving 0 for the id the tests expect on a miss; push_back on a deque keeps
    // the addresses already stored in groups valid.
    points.push_back({.id = static_cast<int>(points.size()) + 1, .x = x, .y = y, .z = z, .intensity = intensity,
                      .density = density, .structure = Structure(acronym)});
    Group(acronym).expressors.push_back(&points.back());
    return &points.back();
}

StructureMask ExpressionLayerTest::Subtree(const std::string& acronym) const
{
    return Structure(acronym)->GetSubtreeMask();
}
