#pragma once

#include "core/Vector3.h"
#include "gl/GLNames.h"
#include "gl/GLObject.h"
#include "gl/MeshDrawingCapabilities.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class AtlasSpace;
class BrainExpressionModel;
class BrainOntology;
class MicroarrayExpression;

// One vertex as drawn from the interleaved buffer: normal at 0, position at
// 12, colour at 24, stride 40.
struct ColoredMeshVertex
{
    Vector3 normal;
    Vector3 position;
    std::uint8_t color[4] = {0, 0, 0, 0};
    std::uint32_t structure = 0;
    std::uint32_t sample = 0;
    float shade = 1;
};

static_assert(sizeof(ColoredMeshVertex) == 40);

// A channel scaled by the shade factor (shade - 1) × 0.85 + 1, in single
// precision, truncated and kept inside a byte.
std::uint8_t PreShade(std::uint8_t channel, float shade);

// An indexed triangle mesh from an ".amsh" file whose vertices carry their
// own colour, structure, microarray sample and shade. Coloured in one colour,
// by structure or by a data set's samples; highlights one structure or
// sample in green. Draws from buffer objects, or in immediate mode where the
// driver's buffers are missing or unreliable.
class GLVertexColoredMesh : public GLObject
{
public:
    explicit GLVertexColoredMesh(const BrainOntology* ontology);

    void Draw(const BrainStructure* highlighted, bool selectionPass, int nameBase) override;
    float Pick(const Vector3& origin, const Vector3& direction, const float zRange[2], const float xRange[2],
               const float yRange[2], const BrainStructure** hit) override;

    // Reads either layout; "Mesh file could not be opened: %1%" or "Error
    // while reading mesh file: %1%" with the path, the mesh then unchanged.
    // A file of no vertices keeps the mesh's previous content.
    virtual void Load(const char* path);
    // Positions only; the centroid keeps its value.
    virtual void Transform(const Vector3& scale, const Vector3& offset);
    virtual void DrawMesh(const BrainStructure* highlighted, bool selectionPass, int nameBase, bool immediate);
    // The expressor of the nearest hit triangle's first corner, 0 where that
    // corner shows no data.
    virtual float PickSample(const Vector3& origin, const Vector3& direction, const float zRange[2],
                             const float xRange[2], const float yRange[2], BrainExpressionModel* model,
                             int* expressor);
    virtual void SetColor(const unsigned char rgba[4]);
    virtual void ColorByStructure();
    virtual void ColorBySamples(MicroarrayExpression* dataSet, AtlasSpace* space, BrainExpressionModel* model);
    // True when the highlighted sample changed.
    virtual bool SetHighlightedSample(int sample);
    virtual void DrawImmediate(const BrainStructure* highlighted, bool selectionPass, int nameBase);
    virtual void DrawNames(int nameBase);
    virtual void GetNoDataColor(BrainExpressionModel* model, unsigned char rgb[3]);

    // Read from the current context at the first draw unless set before.
    void SetDrawingCapabilities(const MeshDrawingCapabilities& capabilities) { this->capabilities = capabilities; }

    const Vector3& GetCentroid() const { return centroid; }
    bool IsHidden() const { return hidden; }
    const std::vector<ColoredMeshVertex>& GetVertices() const { return vertices; }
    const std::vector<std::uint32_t>& GetIndices() const { return indices; }
    const std::vector<std::uint32_t>& GetGroupSizes() const { return groupSizes; }
    // The buffer names, 0 before the first buffered draw.
    GLuint GetVertexBuffer() const { return vertexBuffer.Get(); }
    GLuint GetElementBuffer() const { return elementBuffer.Get(); }

private:
    const BrainStructure* StructureOf(std::uint32_t annotationId) const;
    bool ColoredBySamples() const { return samplesDataSet != nullptr; }
    bool IsHighlighted(const ColoredMeshVertex& vertex, const BrainStructure* highlighted) const;
    void UploadBuffers();
    void UpdateHighlight(const BrainStructure* highlighted);
    template <class Visit> float WalkPickTriangles(const Vector3& origin, const Vector3& direction,
                                                   const float zRange[2], const float xRange[2],
                                                   const float yRange[2], Visit visit) const;

    const BrainOntology* ontology;
    std::vector<std::uint32_t> groupSizes;
    std::vector<ColoredMeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::map<std::uint32_t, std::vector<std::uint32_t>> sampleMap;
    GLName vertexBuffer{GLNameKind::Buffer};
    GLName elementBuffer{GLNameKind::Buffer};
    const BrainStructure* lastHighlightedStructure = nullptr;
    bool buffersStale = true;
    MicroarrayExpression* samplesDataSet = nullptr;
    AtlasSpace* samplesSpace = nullptr;
    bool hidden = false;
    Vector3 centroid;
    int lastHighlightedSample = 0;
    int highlightedSample = 0;
    std::optional<MeshDrawingCapabilities> capabilities;
};
