/*
 * Holds one entry per ontology structure of an atlas space and fills each entry lazily: Draw loads
 * and compiles, GetStructureCenter loads geometry only, and Pick uses only what is already loaded.
 * LoadMesh tries the triangle, coloured and line-set files in that order, loads the first that
 * exists through LoadGeometry and scales it into view-volume voxels. A failed load records the
 * file's write time, so an unchanged broken file is not read again.
 */
#include "scene/layers/BrainMeshSet.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/BrainStructure.h"
#include "core/UserPreferences.h"
#include "gl/GLLines.h"
#include "gl/GLVertexColoredMesh.h"

#include <GL/glew.h>
#include <boost/format.hpp>

#include <cfloat>
#include <stdexcept>
#include <system_error>

namespace {

// The enum values index kExtensions, so both lists must keep the same order.
enum MeshKind { kTriangleMesh, kColoredMesh, kLineSet };
const char* const kExtensions[] = {"msh", "amsh", "ls"};

// The record that stands for the reference volume while volumes are drawn.
constexpr std::size_t kReferenceVolumeRecord = 1;

bool VolumeRenderingActive()
{
    return UserPreferences::Instance()->GetVolumeRenderingActive();
}

}

BrainMeshSet::BrainMeshSet(AtlasSpace* space)
    : space(space), folder(space->GetDirectory()), ontology(space->GetParentAtlas()->GetOntology())
{
    const float* resolution = space->GetMeshResolution();
    const float* spacing = space->GetViewVolumeSpacing();
    // Mesh files are in mesh-resolution units, and dividing by the view volume spacing turns them
    // into voxels; for example, resolution 25 over spacing 100 gives 0.25.
    for (int axis = 0; axis < 3; ++axis)
        scale[axis] = resolution[axis] / spacing[axis];
    entries.resize(static_cast<std::size_t>(ontology->GetStructureCount()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        StructureMeshEntry& entry = entries[i];
        entry.structure = ontology->GetStructureByIndex(static_cast<unsigned>(i));
        entry.color[0] = entry.structure->red / 255.0f;
        entry.color[1] = entry.structure->green / 255.0f;
        entry.color[2] = entry.structure->blue / 255.0f;
    }
}

// The set outlives the windows that drew it; its names go with a context of
// the group current when one can still be made.
BrainMeshSet::~BrainMeshSet()
{
    if (!IsGLContextCurrent())
        MakeGLContextCurrent();
}

void BrainMeshSet::LoadMesh(std::size_t index, bool compile)
{
    StructureMeshEntry& entry = entries[index];
    std::filesystem::path meshes = folder / "Meshes";
    // The first kind whose file exists decides the whole call. Later kinds are not tried, even
    // when loading that file fails.
    for (int kind : {kTriangleMesh, kColoredMesh, kLineSet}) {
        std::filesystem::path path =
            meshes / (boost::format("%1%.%2%") % entry.structure->meshName % kExtensions[kind]).str();
        try {
            if (!MeshPathExists(path))
                continue;
        } catch (const std::filesystem::filesystem_error&) {
            // Whether the file is there is unknown: the next draw asks again.
            return;
        }
        // When the write time cannot be read, error stays set and the file is read again on every
        // call. Otherwise a time equal to the last failure's skips the file.
        std::error_code error;
        std::filesystem::file_time_type written = std::filesystem::last_write_time(path, error);
        if (!error && entry.failedWriteTime == written)
            return;
        try {
            LoadGeometry(entry, path, kind);
        } catch (const std::exception&) {
            // A broken file leaves the structure undrawn until it changes.
            if (!error)
                entry.failedWriteTime = written;
            return;
        }
        entry.failedWriteTime.reset();
        // Without compile, only geometry and centre are loaded and loaded stays false. The next
        // Draw therefore calls LoadMesh again to compile the display list.
        if (!compile)
            return;
        if (kind == kTriangleMesh)
            CompileTriangleMesh(entry);
        entry.loaded = true;
        return;
    }
}

// Centroids are taken before the mesh is scaled into the space's voxels.
void BrainMeshSet::SetCenter(StructureMeshEntry& entry, const Vector3& centroid) const
{
    entry.center[0] = scale[0] * centroid.x;
    entry.center[1] = scale[1] * centroid.y;
    entry.center[2] = scale[2] * centroid.z;
}

void BrainMeshSet::LoadGeometry(StructureMeshEntry& entry, const std::filesystem::path& path, int kind)
{
    const Vector3 vectorScale{scale[0], scale[1], scale[2]};
    const Vector3 noOffset;
    std::string file = path.string();
    if (kind == kTriangleMesh) {
        // An existing mesh is kept, so a compiling call reuses geometry already loaded for a
        // centre.
        if (entry.triangleMesh)
            return;
        auto mesh = std::make_shared<GLTriangleMesh>();
        mesh->Load(file.c_str(), true);
        mesh->Transform(vectorScale, noOffset);
        SetCenter(entry, mesh->GetCentroid());
        entry.triangleMesh = std::move(mesh);
    } else if (kind == kColoredMesh) {
        if (entry.object)
            return;
        auto mesh = std::make_shared<GLVertexColoredMesh>(ontology);
        mesh->Load(file.c_str());
        mesh->Transform(vectorScale, noOffset);
        SetCenter(entry, mesh->GetCentroid());
        entry.object = std::move(mesh);
    } else {
        if (entry.object)
            return;
        auto lines = std::make_shared<GLLines>(space);
        lines->Load(file.c_str());
        lines->Transform(vectorScale, noOffset);
        entry.object = std::move(lines);
    }
}

void BrainMeshSet::CompileTriangleMesh(StructureMeshEntry& entry)
{
    if (entry.displayList)
        return;
    // glGenLists returns 0 when it cannot make a list, so 0 is the failure case.
    GLuint list = glGenLists(1);
    if (list == 0)
        throw std::runtime_error("OpenGL error: could not generate display lists for meshes.");
    entry.displayList.Reset(list);
    glNewList(list, GL_COMPILE);
    entry.triangleMesh->Draw();
    glEndList();
}

bool BrainMeshSet::IsShown(std::size_t index, const StructureMask& shown, bool volumeActive) const
{
    if (volumeActive && index == kReferenceVolumeRecord)
        return false;
    return entries[index].structure->selfMask.Intersects(shown);
}

void BrainMeshSet::Draw(const StructureMask& shown, const BrainStructure* highlighted, bool selectionPass,
                        int nameBase)
{
    bool volumeActive = VolumeRenderingActive();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!IsShown(i, shown, volumeActive))
            continue;
        StructureMeshEntry& entry = entries[i];
        if (!entry.loaded)
            LoadMesh(i, true);
        // The highlighted structure is green; the others use their own colour darkened to 70%, all
        // at alpha 0.25.
        if (entry.structure == highlighted)
            glColor4f(0, 0.92f, 0, 0.25f);
        else
            glColor4f(0.7f * entry.color[0], 0.7f * entry.color[1], 0.7f * entry.color[2], 0.25f);
        // The selection name is nameBase plus the structure's ontology index, so a selection hit
        // maps back to its structure.
        glLoadName(static_cast<GLuint>(nameBase + entry.structure->index));
        // Coloured meshes and line sets draw themselves; triangle meshes replay their display
        // list. An entry whose load failed still sets colour and name but draws nothing.
        if (entry.object)
            entry.object->Draw(highlighted, selectionPass, nameBase);
        else if (entry.displayList)
            glCallList(entry.displayList.Get());
    }
}

float BrainMeshSet::Pick(const StructureMask& shown, bool preferInner, const Vector3& origin,
                         const Vector3& direction, const float zRange[2], const float xRange[2],
                         const float yRange[2], const BrainStructure** hit)
{
    const BrainStructure* held = nullptr;
    float best = FLT_MAX;
    bool volumeActive = VolumeRenderingActive();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!IsShown(i, shown, volumeActive))
            continue;
        StructureMeshEntry& entry = entries[i];
        const BrainStructure* found = nullptr;
        float t = FLT_MAX;
        // Nothing is loaded here, so structures that were never drawn or centred cannot be hit.
        if (entry.object) {
            t = entry.object->Pick(origin, direction, zRange, xRange, yRange, &found);
        } else if (entry.triangleMesh) {
            t = entry.triangleMesh->Pick(origin, direction, zRange, xRange, yRange);
            found = entry.structure;
        }
        if (t == FLT_MAX)
            continue;
        // With preferInner, a hit whose structure lies in the held structure's subtree replaces it
        // at any distance. Otherwise only a smaller t wins.
        bool inner = preferInner && held && found && found->selfMask.Intersects(held->GetSubtreeMask());
        if (inner || t < best) {
            best = t;
            held = found;
        }
    }
    if (hit)
        *hit = held;
    return best;
}

const float* BrainMeshSet::GetStructureCenter(const BrainStructure* structure)
{
    const float* center = nullptr;
    // Walks up the parents until an entry has a centre with a positive coordinate, so a structure
    // without a mesh takes an ancestor's centre. If none qualifies, the last centre read is
    // returned, possibly all zero. The result is null only for a null structure or an out-of-range
    // first index.
    for (const BrainStructure* s = structure; s; s = s->parent) {
        auto index = static_cast<std::size_t>(s->index);
        if (index >= entries.size())
            break;
        StructureMeshEntry& entry = entries[index];
        if (!entry.object && !entry.triangleMesh)
            LoadMesh(index, false);
        center = entry.center;
        if (center[0] > 0 || center[1] > 0 || center[2] > 0)
            break;
    }
    return center;
}
