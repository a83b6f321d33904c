/*
 * Loads an atlas folder. The constructor reads Info.xml, rejects an atlas that needs a later
 * build, copies the description's fields, indexes the URL sets by project, and builds one
 * AtlasSpace per space description while taking per-axis maxima of their sizes. The ontology,
 * annotation colormap and search config are built on first request. For kHumanAtlasId, loading the
 * ontology also fills which structures have meshes, either from a list cached in the Local folder
 * or by probing mesh files. BeginSpaceUpdate and EndSpaceUpdate nest, and only the outermost end
 * unloads every space's images.
 */
#include "atlas/Atlas.h"

#include "atlas/AtlasConfigReader.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainOntology.h"
#include "atlas/GeneColorModes.h"
#include "atlas/SearchConfig.h"
#include "atlas/StructureMeshSet.h"
#include "core/FileHelpers.h"
#include "core/Folders.h"
#include "core/UserPreferences.h"

#include <boost/format.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <locale>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

constexpr int kHumanAtlasId = 351;
const std::string kProjectionProject = "0378";
// A static empty string, so that GetProjectionProject can return a reference for atlases without
// the projection project.
const std::string kNoProject;

bool IsOneOf(int id, std::initializer_list<int> ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}

Atlas::Atlas(const std::string& atlasDirectory)
    : directory(atlasDirectory)
    , localDirectory((fs::path(atlasDirectory) / "Local").string())
{
    // The Local folder exists before anything else is read, since the spatial-object cache and
    // derived files go there.
    EnsureDirectory(localDirectory);
    AtlasConfigReader description((fs::path(directory) / "Info.xml").string().c_str());

    // An atlas whose minimum build is above this build's number is refused before any field is
    // copied.
    if (description.minAppVersion > UserPreferences::Instance()->GetBuildNumber())
        throw std::runtime_error(
            (boost::format("Atlas requires a newer version (%1%) of Corvane") % description.minAppVersion).str());

    name = description.atlasName;
    project = description.atlasProject;
    attribution = description.attribution;
    id = description.atlasId;
    version = description.atlasVersion;
    defaultOntologyDisplayLevel = description.defaultOntologyDisplayLevel;
    defaultRotation = description.defaultRotation;
    compassTransform = description.compassTransform;

    // At least one URL set is required, because GetUrls falls back to the first one.
    if (description.urlSets.empty())
        throw std::runtime_error((boost::format("URLs not specified for atlas at %1%") % directory).str());
    urlSets = description.urlSets;
    for (std::size_t i = 0; i < urlSets.size(); ++i)
        urlIndex.emplace(urlSets[i].project, i);

    planeMapping = description.planeMapping;

    std::string spacesFolder = (fs::path(directory) / "Spaces").string();
    for (std::size_t i = 0; i < description.spaceDescriptions.size(); ++i) {
        spaces.push_back(std::make_unique<AtlasSpace>(this, spacesFolder, description.spaceDescriptions[i],
                                                      static_cast<int>(i)));
        AtlasSpace* space = spaces.back().get();
        // A later space with the same name replaces the earlier one in the lookup.
        spacesByName[space->GetName()] = space;
        const unsigned* viewSize = space->GetDimensions();
        const unsigned* tissueSize = space->GetTissueVolumeDimensions();
        const float* viewSpacing = space->GetViewVolumeSpacing();
        const float* tissueSpacing = space->GetTissueVolumeSpacing();
        for (int a = 0; a < 3; ++a) {
            // An axis's physical extent is the larger of the view and tissue volumes' voxel count
            // times spacing. For example, 100 view voxels at 0.25 give 25 and 400 tissue voxels at
            // 0.1 give 40, so 40 is taken.
            float physical = std::max(static_cast<float>(viewSize[a]) * viewSpacing[a],
                                      static_cast<float>(tissueSize[a]) * tissueSpacing[a]);
            maxPhysicalSize[a] = std::max(maxPhysicalSize[a], physical);
            // maxDimensions follows the view volume only.
            if (viewSize[a] > static_cast<unsigned>(maxDimensions[a]))
                maxDimensions[a] = static_cast<int>(viewSize[a]);
        }
        if (space->HasCoronalImages() || space->HasSagittalImages())
            hasSectionImages = true;
    }

    geneColorModes = std::make_unique<GeneColorModes>(this);
    // "jet" is used when the description names no colormap.
    defaultModeColormap = geneColorModes->GetColormapByName(
        description.defaultColormap.empty() ? std::string("jet") : description.defaultColormap);
}

Atlas::~Atlas()
{
    // The spaces' mesh sets read the ontology, so the spaces go first.
    spaces.clear();
    geneColorModes.reset();
    searchConfig.reset();
    ontology.reset();
}

BrainOntology* Atlas::GetOntology()
{
    if (!ontology) {
        fs::path fixedColumns = fs::path(directory) / "ontology.csv";
        fs::path withHeader = fs::path(directory) / "ontology_v2.csv";
        // For kHumanAtlasId the ontology is built with hasSpatialObjects false, and the flags are
        // filled afterwards by LoadSpatialObjectList.
        bool hasSpatialObjects = id != kHumanAtlasId;
        // ontology_v2.csv takes precedence over ontology.csv when both exist.
        if (EntryExists(withHeader)) {
            ontology = std::make_shared<BrainOntology>(withHeader.string().c_str(), true, true, hasSpatialObjects);
        } else if (EntryExists(fixedColumns)) {
            ontology = std::make_shared<BrainOntology>(fixedColumns.string().c_str(), false, false, hasSpatialObjects);
        } else {
            throw std::runtime_error("Could not find ontology file");
        }
        if (!hasSpatialObjects)
            LoadSpatialObjectList();
    }
    return ontology.get();
}

Colormap* Atlas::GetAnnotationColormap()
{
    // Built once. Entry i holds the colour of the structure with annotation id i; entry 0 is left
    // as Resize leaves it.
    if (!annotationColormap.IsValid()) {
        BrainOntology* structures = GetOntology();
        int count = structures->GetStructureCount();
        annotationColormap.Resize(count);
        std::vector<unsigned char>& entries = annotationColormap.GetEntries();
        for (int i = 1; i < count; ++i) {
            const BrainStructure* structure = structures->GetStructureByAnnotationId(static_cast<unsigned short>(i));
            entries[3 * i] = structure->red;
            entries[3 * i + 1] = structure->green;
            entries[3 * i + 2] = structure->blue;
        }
        annotationColormap.ComputeMeanBrightness();
    }
    return &annotationColormap;
}

SearchConfig* Atlas::GetSearchConfig()
{
    if (!searchConfig)
        searchConfig = std::make_shared<SearchConfig>(this);
    return searchConfig.get();
}

const ProjectUrls& Atlas::GetUrls(const char* projectName) const
{
    // Null or empty names get the first URL set, which the constructor guarantees exists.
    if (!projectName || !*projectName)
        return urlSets.front();
    auto found = urlIndex.find(projectName);
    if (found == urlIndex.end())
        throw std::runtime_error((boost::format("URLs not found for project %1%") % projectName).str());
    return urlSets[found->second];
}

bool Atlas::IsMouseAtlas() const
{
    return IsOneOf(id, {310, 350, 378});
}

bool Atlas::HasProjectionProject() const
{
    // True only for these ids, and only when a URL set exists for the projection project.
    return IsOneOf(id, {310, 378}) && urlIndex.count(GetProjectionProject()) > 0;
}

bool Atlas::IsHumanAtlas() const
{
    return id == kHumanAtlasId;
}

bool Atlas::HasImageControls() const
{
    return IsOneOf(id, {310, 350, 378});
}

bool Atlas::IsHumanAtlasB() const
{
    return id == kHumanAtlasId;
}

bool Atlas::QueryOption() const
{
    return false;
}

bool Atlas::IsHumanAtlasC() const
{
    return id == kHumanAtlasId;
}

std::string Atlas::GetDataSetKindLabel() const
{
    return id == kHumanAtlasId ? "Probe" : "Image Series";
}

const std::string& Atlas::GetProjectionProject() const
{
    return IsOneOf(id, {310, 378}) ? kProjectionProject : kNoProject;
}

void Atlas::BeginSpaceUpdate()
{
    ++spaceUpdateDepth;
}

void Atlas::EndSpaceUpdate()
{
    // The old depth is compared, so only the call that brings the depth from 1 to 0 unloads. For
    // example, Begin, Begin, End, End unloads once, at the second End.
    if (spaceUpdateDepth-- == 1) {
        for (const std::unique_ptr<AtlasSpace>& space : spaces)
            space->UnloadImages();
    }
}

AtlasSpace* Atlas::GetSpace(unsigned index) const
{
    if (index >= spaces.size())
        throw std::out_of_range("invalid vector<T> subscript");
    return spaces[index].get();
}

AtlasSpace* Atlas::FindSpace(const std::string& spaceName) const
{
    auto found = spacesByName.find(spaceName);
    return found == spacesByName.end() ? nullptr : found->second;
}

bool Atlas::PrepareDerivedFiles(TaskProgress* progress)
{
    CreateLocalDirectory();
    // Stops at the first space that fails; later spaces are not prepared.
    for (const std::unique_ptr<AtlasSpace>& space : spaces) {
        if (!space->PrepareDerivedImages(progress))
            return false;
    }
    return true;
}

void Atlas::CreateLocalDirectory()
{
    if (!EntryExists(localDirectory))
        return;
    bool created = false;
    try {
        // When the folder exists, removing and recreating it empties it; filesystem errors become
        // runtime_error.
        fs::remove_all(localDirectory);
        created = fs::create_directories(localDirectory);
    } catch (const fs::filesystem_error&) {
        throw std::runtime_error((boost::format("Failed to update the atlas files at %1%.") % localDirectory).str());
    }
    // create_directories returns false when it created nothing.
    if (!created)
        throw std::runtime_error(
            (boost::format("Failed to create local atlas file directory at %1%.") % localDirectory).str());
}

void Atlas::LoadSpatialObjectList()
{
    if (!ontology)
        return;
    std::string path = (fs::path(localDirectory) / "SpatialObjectList").string();
    int count = ontology->GetStructureCount();
    if (EntryExists(path)) {
        // A fully read cache ends the work. A bad one may already have set some flags, so all are
        // cleared before probing.
        if (ReadSpatialObjectList(path))
            return;
        for (int i = 1; i < count; ++i)
            ontology->SetHasSpatialObject(static_cast<unsigned>(i), false, false);
    }
    try {
        // Index 0 is skipped here, as in every structure loop of this class.
        for (int i = 1; i < count; ++i) {
            if (StructureMeshSet::MeshFileExists(ontology->GetStructureByIndex(static_cast<unsigned>(i)), this))
                ontology->SetHasSpatialObject(static_cast<unsigned>(i), true, true);
        }
    } catch (const fs::filesystem_error&) {
        // Structures whose meshes could not be looked for show as unavailable
        // this time; only a complete answer is kept for later loads.
        return;
    }
    // Reached only after a probe that raised no error, so only a complete list is cached.
    WriteSpatialObjectList(path);
}

bool Atlas::ReadSpatialObjectList(const std::string& path)
{
    std::fstream file;
    OpenFileStream(file, path.c_str(), std::ios::in);
    if (!file.is_open() || file.fail())
        return false;
    // The classic locale parses the ids whatever the global locale is.
    file.imbue(std::locale::classic());
    // Whitespace is skipped before the end test, so a trailing newline is accepted and an empty
    // file succeeds with no flags set.
    while (!(file >> std::ws).eof()) {
        unsigned long structureId = 0;
        // Non-numeric text, ids above 32 bits and ids the ontology rejects all make the read fail,
        // and the caller then probes instead.
        if (!(file >> structureId) || structureId > 0xffffffffUL)
            return false;
        if (!ontology->SetHasSpatialObjectById(static_cast<int>(structureId), true))
            return false;
    }
    return true;
}

void Atlas::WriteSpatialObjectList(const std::string& path)
{
    std::fstream file;
    OpenFileStream(file, path.c_str(), std::ios::out | std::ios::trunc);
    // Each id goes on its own line and is flushed, so a failed write is caught at once. On any
    // failure the file is removed, so no partial list is read later.
    bool written = file.is_open() && !file.fail();
    int count = ontology->GetStructureCount();
    for (int i = 1; written && i < count; ++i) {
        const BrainStructure* structure = ontology->GetStructureByIndex(static_cast<unsigned>(i));
        if (structure->hasSpatialObject) {
            file << static_cast<std::uint32_t>(structure->databaseId) << '\n';
            file.flush();
            written = !file.fail();
        }
    }
    file.close();
    if (!written)
        RemoveFile(path.c_str());
}
