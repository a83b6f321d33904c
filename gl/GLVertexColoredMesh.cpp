/*
 * Holds an indexed triangle mesh whose vertices carry colour, structure, sample and shade, and
 * draws, names and picks it. Load fills vertices, groups, indices and a map from sample to vertex
 * indices. The colouring methods rewrite the colours kept in memory and mark the GPU buffers
 * stale; the next buffered draw uploads them, then paints the highlight straight into the mapped
 * vertex buffer. Sample mode is on exactly while samplesDataSet is set, and it switches
 * highlighting, naming and picking from structures to samples. Picking walks the index list in
 * memory, never the buffers.
 */
#include "gl/GLVertexColoredMesh.h"

#include "atlas/Atlas.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "atlas/Colormap.h"
#include "atlas/PointSet.h"
#include "core/FloatLimits.h"
#include "core/RayIntersection.h"
#include "data/BrainExpressionModel.h"
#include "data/MicroarrayExpression.h"
#include "gl/ColoredMeshFile.h"
#include "gl/ComputeColorIndex.h"
#include "gl/GLBeginEndScope.h"
#include "gl/MeshFileBytes.h"
#include "gl/MeshFileErrors.h"
#include "gl/PickBox.h"
#include "gl/ScalePositions.h"

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace {

// Alpha given to every vertex coloured by structure, both at load and in ColorByStructure.
constexpr std::uint8_t kStructureAlpha = 63;
// Green channel of the highlight; its red and blue channels are zero.
constexpr std::uint8_t kHighlightGreen = 204;

// Default-constructed structure returned when there is no ontology, so StructureOf gives no null
// in that case.
const BrainStructure kNoStructure;

// Writes the three channels pre-shaded by the vertex's own shade, leaving alpha as it was.
void SetShadedColor(ColoredMeshVertex* vertex, const std::uint8_t rgb[3])
{
    for (int c = 0; c < 3; ++c)
        vertex->color[c] = PreShade(rgb[c], vertex->shade);
}

void SetShadedColor(ColoredMeshVertex* vertex, const BrainStructure* structure)
{
    const std::uint8_t rgb[3] = {structure->red, structure->green, structure->blue};
    SetShadedColor(vertex, rgb);
}

// Leaves alpha untouched, so a highlighted vertex keeps its transparency in the buffer.
void SetGreen(std::uint8_t color[4])
{
    color[0] = 0;
    color[1] = kHighlightGreen;
    color[2] = 0;
}

// Throws the given message when the driver hands back name 0, which GL never uses for a buffer.
GLuint GenerateBuffer(const char* failure)
{
    GLuint name = 0;
    glGenBuffers(1, &name);
    if (name == 0)
        throw std::runtime_error(failure);
    return name;
}

}

// Example: shade 0.5 gives factor 0.575, so channel 100 becomes 57.5 and truncates to 57. Shade 1
// leaves the channel unchanged, large shades clamp at 255, and very negative shades clamp at 0.
std::uint8_t PreShade(std::uint8_t channel, float shade)
{
    float factor = (shade - 1.0f) * 0.85f + 1.0f;
    return static_cast<std::uint8_t>(std::clamp(TruncateToInt(channel * factor), 0, 255));
}

GLVertexColoredMesh::GLVertexColoredMesh(const BrainOntology* ontology) : ontology(ontology) {}

// Ids above 0xFFFF do not fit the ontology's 16-bit lookup, so they fall back to the structure at
// index 0.
const BrainStructure* GLVertexColoredMesh::StructureOf(std::uint32_t annotationId) const
{
    if (!ontology)
        return &kNoStructure;
    if (annotationId > 0xFFFF)
        return ontology->GetStructureByIndex(0);
    return ontology->GetStructureByAnnotationId(static_cast<unsigned short>(annotationId));
}

void GLVertexColoredMesh::Load(const char* path)
{
    MeshFileBytes bytes;
    if (!bytes.Open(path))
        ThrowMeshOpenError(path);
    ColoredMeshData mesh = ParseColoredMeshFile(bytes, path);
    // An empty vertex list leaves every member as it was; the centroid below is still recomputed
    // from the kept vertices.
    if (!mesh.vertices.empty()) {
        std::vector<ColoredMeshVertex> loaded(mesh.vertices.size());
        std::map<std::uint32_t, std::vector<std::uint32_t>> samples;
        const BrainStructure* structure = nullptr;
        for (std::size_t i = 0; i < loaded.size(); ++i) {
            const ColoredMeshFileVertex& source = mesh.vertices[i];
            ColoredMeshVertex& vertex = loaded[i];
            vertex.normal = source.normal;
            vertex.position = source.position;
            vertex.structure = source.structure;
            vertex.sample = source.sample;
            vertex.shade = source.shade;
            // Consecutive vertices often share a structure, so the lookup runs only when the id
            // changes. At i == 0, structure is still null, and the short-circuit keeps i - 1 from
            // being read.
            if (!structure || source.structure != mesh.vertices[i - 1].structure)
                structure = StructureOf(source.structure);
            SetShadedColor(&vertex, structure);
            vertex.color[3] = kStructureAlpha;
            // Sample 0 means no sample and gets no entry, so highlighting and sample colouring
            // never touch such vertices.
            if (source.sample != 0)
                samples[source.sample].push_back(static_cast<std::uint32_t>(i));
        }
        vertices = std::move(loaded);
        sampleMap = std::move(samples);
        groupSizes = std::move(mesh.groupSizes);
        indices = std::move(mesh.indices);
        // The next buffered draw re-uploads both buffers.
        buffersStale = true;
    }
    if (vertices.empty())
        return;
    // Sums in double so that adding many float positions loses less precision before the division.
    double sum[3] = {0, 0, 0};
    for (const ColoredMeshVertex& vertex : vertices) {
        sum[0] += vertex.position.x;
        sum[1] += vertex.position.y;
        sum[2] += vertex.position.z;
    }
    double count = static_cast<double>(vertices.size());
    centroid = {static_cast<float>(sum[0] / count), static_cast<float>(sum[1] / count),
                static_cast<float>(sum[2] / count)};
}

void GLVertexColoredMesh::Transform(const Vector3& scale, const Vector3& offset)
{
    // An identity transform changes nothing, so it returns without forcing a re-upload.
    if (IsIdentityTransform(scale, offset))
        return;
    for (ColoredMeshVertex& vertex : vertices)
        ScalePosition(&vertex.position, scale, offset);
    buffersStale = true;
}

void GLVertexColoredMesh::Draw(const BrainStructure* highlighted, bool selectionPass, int nameBase)
{
    DrawMesh(highlighted, selectionPass, nameBase, false);
}

void GLVertexColoredMesh::DrawMesh(const BrainStructure* highlighted, bool selectionPass, int nameBase,
                                   bool immediate)
{
    // A hidden mesh draws nothing, not even names in the selection pass.
    if (hidden)
        return;
    // Names are sent in immediate mode, so selection never touches the buffers.
    if (selectionPass) {
        DrawNames(nameBase);
        return;
    }
    // Read once from the current context on the first non-selection draw, unless set beforehand.
    if (!capabilities)
        capabilities = ReadMeshDrawingCapabilities();
    if (immediate || capabilities->UsesImmediateMode()) {
        DrawImmediate(highlighted, false, nameBase);
        return;
    }

    // Buffer names are made once and kept; a failure throws before anything is bound.
    if (!vertexBuffer)
        vertexBuffer.Reset(GenerateBuffer("OpenGL error: could not allocate vertex buffer for mesh."));
    if (!elementBuffer)
        elementBuffer.Reset(GenerateBuffer("OpenGL error: could not allocate element buffer for mesh."));
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.Get());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer.Get());
    // The upload must follow the binds, since glBufferData fills whichever buffers are bound.
    if (buffersStale)
        UploadBuffers();
    // Mapping needs the vertex buffer bound and filled, hence it comes after the upload; the
    // highlight is compared against what the buffer already shows.
    UpdateHighlight(highlighted);

    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    constexpr GLsizei stride = sizeof(ColoredMeshVertex);
    // With a buffer bound, the pointers are byte offsets into each interleaved vertex rather than
    // addresses.
    glNormalPointer(GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(ColoredMeshVertex, normal)));
    glVertexPointer(3, GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(ColoredMeshVertex, position)));
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, reinterpret_cast<const void*>(offsetof(ColoredMeshVertex, color)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    // Unbinding lets later client-side arrays be read from memory instead of these buffers.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GLVertexColoredMesh::UploadBuffers()
{
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ColoredMeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    buffersStale = false;
    // Freshly uploaded colours carry no green, so the recorded highlight is cleared and the next
    // UpdateHighlight paints it again.
    lastHighlightedStructure = nullptr;
    lastHighlightedSample = 0;
}

// The highlight lives only in the vertex buffer; memory keeps the colours to
// put back.
void GLVertexColoredMesh::UpdateHighlight(const BrainStructure* highlighted)
{
    // In sample mode the sample ids are compared, otherwise the structure pointers; an unchanged
    // highlight costs no mapping.
    if (ColoredBySamples() ? highlightedSample == lastHighlightedSample : highlighted == lastHighlightedStructure)
        return;
    // An empty mesh maps nothing but still records the new highlight below.
    auto* mapped = vertices.empty()
        ? nullptr
        : static_cast<ColoredMeshVertex*>(glMapBuffer(GL_ARRAY_BUFFER, GL_READ_WRITE));
    if (mapped && ColoredBySamples()) {
        auto previous = sampleMap.find(static_cast<std::uint32_t>(lastHighlightedSample));
        if (lastHighlightedSample != 0 && previous != sampleMap.end()) {
            // Memory never holds green, so the previous sample's vertices get their true colours
            // back.
            for (std::uint32_t i : previous->second)
                std::memcpy(mapped[i].color, vertices[i].color, 4);
        }
        auto current = sampleMap.find(static_cast<std::uint32_t>(highlightedSample));
        if (highlightedSample != 0 && current != sampleMap.end()) {
            for (std::uint32_t i : current->second)
                SetGreen(mapped[i].color);
        }
    } else if (mapped) {
        // Structure mode walks every vertex. Restoring copies only the three colour channels, so
        // the alpha in the buffer stays.
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            std::uint32_t structure = vertices[i].structure;
            if (lastHighlightedStructure && structure == lastHighlightedStructure->annotationId)
                std::memcpy(mapped[i].color, vertices[i].color, 3);
            if (highlighted && highlighted->annotationId != 0 && structure == highlighted->annotationId)
                SetGreen(mapped[i].color);
        }
    }
    if (mapped)
        glUnmapBuffer(GL_ARRAY_BUFFER);
    lastHighlightedStructure = highlighted;
    lastHighlightedSample = highlightedSample;
}

// Applies the same rule as UpdateHighlight, for drawing without buffers: sample 0 and annotation
// id 0 are never highlighted.
bool GLVertexColoredMesh::IsHighlighted(const ColoredMeshVertex& vertex, const BrainStructure* highlighted) const
{
    if (ColoredBySamples())
        return highlightedSample != 0 && vertex.sample == static_cast<std::uint32_t>(highlightedSample);
    return highlighted && highlighted->annotationId != 0 && vertex.structure == highlighted->annotationId;
}

void GLVertexColoredMesh::DrawImmediate(const BrainStructure* highlighted, bool selectionPass, int)
{
    if (selectionPass)
        return;
    // Opaque, unlike the buffered highlight, which keeps each vertex's alpha.
    static const std::uint8_t green[4] = {0, kHighlightGreen, 0, 255};
    GLBeginEndScope triangles(GL_TRIANGLES);
    // Walks the index list directly, so each triple forms one triangle, as with glDrawElements.
    for (std::uint32_t index : indices) {
        const ColoredMeshVertex& vertex = vertices[index];
        glColor4ubv(IsHighlighted(vertex, highlighted) ? green : vertex.color);
        glNormal3fv(&vertex.normal.x);
        glVertex3fv(&vertex.position.x);
    }
}

// Each group carries the name of its first vertex's structure (or sample);
// the name changes only between primitives.
void GLVertexColoredMesh::DrawNames(int nameBase)
{
    // glLoadName is not allowed between glBegin and glEnd, so the primitive is ended before each
    // name change and begun again after it. The optional ends the last primitive when the function
    // returns.
    std::optional<GLBeginEndScope> primitive(std::in_place, GL_TRIANGLES);
    // Starts at 0, so leading groups whose key is 0 get no glLoadName and keep whatever name was
    // loaded before.
    std::uint32_t previousKey = 0;
    std::size_t start = 0;
    for (std::uint32_t size : groupSizes) {
        // An empty group has no first vertex to read and adds nothing to start.
        if (size == 0)
            continue;
        const ColoredMeshVertex& first = vertices[indices[start]];
        std::uint32_t key = ColoredBySamples() ? first.sample : first.structure;
        if (key != previousKey) {
            primitive.reset();
            GLuint name = 0;
            if (ColoredBySamples()) {
                // A sample with no expressor is named 0; otherwise the expressor id is offset by
                // nameBase, e.g. base 1000 and expressor 7 give 1007.
                int expressor = samplesDataSet->FindExpressorId(static_cast<int>(key), samplesSpace);
                name = expressor == 0 ? 0 : static_cast<GLuint>(expressor + nameBase);
            } else {
                // Structure names are nameBase plus the structure's index, e.g. base 1000 and
                // index 42 give 1042.
                name = static_cast<GLuint>(nameBase + StructureOf(key)->index);
            }
            glLoadName(name);
            primitive.emplace(GL_TRIANGLES);
            previousKey = key;
        }
        for (std::size_t i = start; i < start + size; ++i)
            glVertex3fv(&vertices[indices[i]].position.x);
        start += size;
    }
}

template <class Visit>
float GLVertexColoredMesh::WalkPickTriangles(const Vector3& origin, const Vector3& direction,
                                             const float zRange[2], const float xRange[2], const float yRange[2],
                                             Visit visit) const
{
    PickBox box{zRange, xRange, yRange};
    float best = FLT_MAX;
    // Steps through whole triangles; one or two trailing indices are ignored.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const ColoredMeshVertex& first = vertices[indices[i]];
        const Vector3& a = first.position;
        const Vector3& b = vertices[indices[i + 1]].position;
        const Vector3& c = vertices[indices[i + 2]].position;
        // A triangle counts only when all three corners lie inside the range box.
        if (!box.Contains(a) || !box.Contains(b) || !box.Contains(c))
            continue;
        float t = IntersectRayTriangle(origin, direction, a, b, c);
        // visit runs at each new nearest hit, so its last call is for the nearest triangle; with
        // no hit below FLT_MAX it never runs.
        if (t < best) {
            best = t;
            visit(first);
        }
    }
    return best;
}

float GLVertexColoredMesh::Pick(const Vector3& origin, const Vector3& direction, const float zRange[2],
                                const float xRange[2], const float yRange[2], const BrainStructure** hit)
{
    const BrainStructure* found = nullptr;
    // A hidden mesh reports FLT_MAX and a null structure.
    float best = hidden ? FLT_MAX
                        : WalkPickTriangles(origin, direction, zRange, xRange, yRange,
                                            [&](const ColoredMeshVertex& v) { found = StructureOf(v.structure); });
    if (hit)
        *hit = found;
    return best;
}

float GLVertexColoredMesh::PickSample(const Vector3& origin, const Vector3& direction, const float zRange[2],
                                      const float xRange[2], const float yRange[2], BrainExpressionModel* model,
                                      int* expressor)
{
    int found = 0;
    float best = FLT_MAX;
    // Outside sample mode, without a space, or while hidden, it returns FLT_MAX and expressor 0.
    if (ColoredBySamples() && samplesSpace && !hidden) {
        unsigned char grey[3];
        GetNoDataColor(model, grey);
        best = WalkPickTriangles(origin, direction, zRange, xRange, yRange, [&](const ColoredMeshVertex& v) {
            // A vertex still showing the pre-shaded no-data grey is taken as having no data; a
            // sample whose own colour equals that grey is treated the same way.
            std::uint8_t level = PreShade(grey[0], v.shade);
            bool noData = v.color[0] == level && v.color[1] == level && v.color[2] == level;
            found = noData ? 0 : samplesDataSet->FindExpressorId(static_cast<int>(v.sample), samplesSpace);
        });
    }
    if (expressor)
        *expressor = found;
    return best;
}

// Leaves sample mode and shows the mesh; alpha is taken unshaded from rgba[3].
void GLVertexColoredMesh::SetColor(const unsigned char rgba[4])
{
    for (ColoredMeshVertex& vertex : vertices) {
        SetShadedColor(&vertex, rgba);
        vertex.color[3] = rgba[3];
    }
    samplesDataSet = nullptr;
    buffersStale = true;
    hidden = false;
}

void GLVertexColoredMesh::ColorByStructure()
{
    // An empty mesh returns before sample mode or visibility changes.
    if (vertices.empty())
        return;
    const BrainStructure* structure = nullptr;
    std::uint32_t previous = 0;
    for (ColoredMeshVertex& vertex : vertices) {
        if (!structure || vertex.structure != previous)
            structure = StructureOf(vertex.structure);
        previous = vertex.structure;
        SetShadedColor(&vertex, structure);
        vertex.color[3] = kStructureAlpha;
    }
    samplesDataSet = nullptr;
    buffersStale = true;
    hidden = false;
}

void GLVertexColoredMesh::ColorBySamples(MicroarrayExpression* dataSet, AtlasSpace* space, BrainExpressionModel* model)
{
    // Without a data set or a space, nothing changes.
    if (!dataSet || !space)
        return;
    std::shared_ptr<PointSet> points = dataSet->GetSamplePoints(space);
    const std::vector<float>* values = dataSet->GetSampleValues(space);

    // Every vertex starts grey, keeping its alpha; only samples that pass every test below are
    // painted over.
    unsigned char grey[3];
    GetNoDataColor(model, grey);
    for (ColoredMeshVertex& vertex : vertices)
        SetShadedColor(&vertex, grey);
    samplesDataSet = dataSet;
    samplesSpace = space;
    buffersStale = true;
    // The buffer will be re-uploaded without green, so the last sample highlight is forgotten.
    lastHighlightedSample = 0;
    hidden = false;

    int mode = model->GetGeneColorMode();
    Colormap* map = model->GetGeneColorModeInfo();
    if (map && !map->IsValid())
        map = nullptr;
    // With no usable colour map outside mode 1, the whole mesh stays grey and visible.
    if (!map && mode != 1)
        return;

    const StructureMask& filter = model->GetExpressionFilter();
    const BrainOntology* sampleOntology = model->GetAtlas() ? model->GetAtlas()->GetOntology() : ontology;
    // Hidden until at least one sample is painted, so a filter that keeps nothing, or missing
    // points or ontology, leaves the mesh hidden.
    hidden = true;
    if (!points || !sampleOntology)
        return;
    float lower = 0;
    float upper = 0;
    model->GetExpressionLevelThreshold(lower, upper);
    float window[2];
    model->GetExpressionWindow(window[0], window[1]);

    for (const SamplePoint& point : points->GetPoints()) {
        const BrainStructure* structure = sampleOntology->FindStructureById(point.structureId);
        if (!structure || !structure->selfMask.Intersects(filter))
            continue;
        std::uint8_t rgb[3];
        if (mode == 1) {
            rgb[0] = structure->red;
            rgb[1] = structure->green;
            rgb[2] = structure->blue;
        } else {
            // The row is offset by two from the point's index, so index 5 reads row 7; negative
            // indices and rows past the end are skipped.
            std::size_t row = static_cast<std::size_t>(point.index) + 2;
            if (point.index < 0 || !values || row >= values->size())
                continue;
            float v = (*values)[row];
            // On the common range, a value becomes its deviation from the mean in units of
            // intensityDeviation; zero deviation maps every value to 0.
            if (model->UsesCommonExpressionRange())
                v = dataSet->intensityDeviation == 0 ? 0 : (v - dataSet->meanIntensity) / dataSet->intensityDeviation;
            // With lower < upper, only values inside [lower, upper] pass: for 1 and 3, the value 4
            // is skipped. With lower > upper, only values below lower are dropped: for 3 and 1,
            // the value 2 is skipped and 5 is kept. Equal bounds keep every value.
            if (lower < upper ? !(lower <= v && v <= upper) : lower > upper && v < lower)
                continue;
            map->GetEntry(ComputeColorIndex(window, v), rgb);
        }
        // Black counts as no colour, so such samples stay grey.
        if (rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0)
            continue;
        auto listed = sampleMap.find(static_cast<std::uint32_t>(point.id));
        // Samples with id 0 or with no vertex on this mesh are skipped; a later point with the
        // same id overwrites an earlier point's colour.
        if (point.id == 0 || listed == sampleMap.end())
            continue;
        hidden = false;
        for (std::uint32_t i : listed->second)
            SetShadedColor(&vertices[i], rgb);
    }
}

// Only records the sample; the buffered draw paints it through UpdateHighlight.
bool GLVertexColoredMesh::SetHighlightedSample(int sample)
{
    bool changed = sample != highlightedSample;
    highlightedSample = sample;
    return changed;
}

// The grey darkens as the colour map's mean brightness rises: mean 255 gives 60 and mean 0 gives
// 170. Without a map, the default 160 gives about 100.98, truncated to 100.
void GLVertexColoredMesh::GetNoDataColor(BrainExpressionModel* model, unsigned char rgb[3])
{
    const Colormap* map = model ? model->GetGeneColorModeInfo() : nullptr;
    float mean = map ? map->GetMeanBrightness() : 160.0f;
    auto grey = static_cast<unsigned char>(static_cast<int>((1 - mean / 255) * 110 + 60));
    rgb[0] = rgb[1] = rgb[2] = grey;
}
