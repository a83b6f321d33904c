#pragma once

#include "../MeshSetFixture.h"
#include "../SceneFakes.h"

#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"
#include "scene/layers/ExpressorPainter.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

// What an expression layer asked its painter to do, in order.
struct PaintCall
{
    enum Kind { MakeLists, BeginList, EndList, CallList, BeginTriangles, EndTriangles, Color, Cube, Octahedron,
                Icosahedron, Line, LoadName };

    Kind kind;
    // Lists: the index or count; names: the name.
    long long number = 0;
    float x = 0, y = 0, z = 0, size = 0;
    float rgba[4] = {0, 0, 0, 0};
    // Octahedron: in the open batch; icosahedron: a primitive of its own;
    // line: fast.
    bool flag = false;
    const StreamLine* line = nullptr;
};

class RecordingPainter : public ExpressorPainter
{
public:
    bool MakeLists(int count) override { return Add({PaintCall::MakeLists, count}), count > 0; }
    void BeginList(int index) override { Add({PaintCall::BeginList, index}); }
    void EndList() override { Add({PaintCall::EndList}); }
    void CallList(int index) override { Add({PaintCall::CallList, index}); }
    void BeginTriangles() override { Add({PaintCall::BeginTriangles}); }
    void EndTriangles() override { Add({PaintCall::EndTriangles}); }
    void Color(float r, float g, float b, float a) override
    {
        PaintCall call{PaintCall::Color};
        call.rgba[0] = r, call.rgba[1] = g, call.rgba[2] = b, call.rgba[3] = a;
        Add(call);
    }
    void Cube(float x, float y, float z, float size) override { Glyph(PaintCall::Cube, x, y, z, size, false); }
    void Octahedron(float x, float y, float z, float size, bool inTriangles) override
    {
        Glyph(PaintCall::Octahedron, x, y, z, size, inTriangles);
    }
    void Icosahedron(float x, float y, float z, float radius, bool ownPrimitive) override
    {
        Glyph(PaintCall::Icosahedron, x, y, z, radius, ownPrimitive);
    }
    void Line(const StreamLine* line, const float rgb[3], bool fast) override
    {
        PaintCall call{PaintCall::Line};
        call.line = line;
        call.flag = fast;
        std::copy(rgb, rgb + 3, call.rgba);
        Add(call);
    }
    void LoadName(unsigned name) override { Add({PaintCall::LoadName, name}); }

    int Count(PaintCall::Kind kind) const;
    // The calls of these kinds only.
    std::vector<PaintCall> Only(std::vector<PaintCall::Kind> kinds) const;
    // One letter a call: M B E C [ ] c Q O I L N.
    std::string Letters() const;

    std::vector<PaintCall> calls;

private:
    void Add(const PaintCall& call) { calls.push_back(call); }
    void Glyph(PaintCall::Kind kind, float x, float y, float z, float size, bool flag)
    {
        PaintCall call{kind};
        call.x = x, call.y = y, call.z = z, call.size = size, call.flag = flag;
        Add(call);
    }
};

// The demo atlas with a model, a fake scene of its first space and a data
// set whose groups the test fills by hand: one group per structure, in
// ontology order, as loaded data sets have them.
class ExpressionLayerTest : public MeshSetTest
{
protected:
    ExpressionLayerTest();
    ~ExpressionLayerTest() override;

    // Each data set in its own colour without a table, thresholds and box
    // letting everything through, window 0 to 255, every structure shown.
    void ResetModel();
    // Empties every group.
    void ClearPoints();
    // A point in the structure of that acronym, added to its group.
    Expressor* AddPoint(const std::string& acronym, float x, float y, float z, float intensity, float density);
    ExpressorGroup& Group(const std::string& acronym);
    int GroupIndex(const std::string& acronym) const;
    // The mask of the structure's subtree.
    StructureMask Subtree(const std::string& acronym) const;

    std::unique_ptr<BrainExpressionModel> model;
    FakeSceneRenderer renderer{64, 64, nullptr};
    std::unique_ptr<FakeSpaceScene> scene;
    GeneExpression dataSet;
    std::deque<Expressor> points;
};
