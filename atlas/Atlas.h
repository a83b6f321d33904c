#pragma once

#include "atlas/Colormap.h"
#include "atlas/ProjectUrls.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AtlasSpace;
class BrainOntology;
class GeneColorModes;
class SearchConfig;
class TaskProgress;

// One installed atlas: its description from "Info.xml", its coordinate
// spaces and project URL templates, its gene colour modes, and, made on
// first request, its ontology and search configuration. Questions whose
// answer depends on the numeric atlas id are asked of the atlas, so the
// layers above never compare ids themselves.
class Atlas
{
public:
    // Reads the atlas in `directory`; throws the user's sentence when it
    // cannot be used.
    explicit Atlas(const std::string& directory);
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // Loaded on the first call; a failed load throws and is tried again.
    BrainOntology* GetOntology();
    // Annotation value to the colour of its structure; value 0 is black.
    Colormap* GetAnnotationColormap();
    SearchConfig* GetSearchConfig();

    const std::string& GetDirectory() const { return directory; }
    const std::string& GetLocalDirectory() const { return localDirectory; }
    const std::string& GetName() const { return name; }
    const std::string& GetProject() const { return project; }
    const std::string& GetAttribution() const { return attribution; }
    int GetId() const { return id; }
    int GetVersion() const { return version; }
    const float* GetDefaultRotation() const { return defaultRotation.data(); }
    const float* GetCompassTransform() const { return compassTransform.data(); }
    Colormap* GetDefaultColorMode() const { return defaultModeColormap; }
    int GetDefaultOntologyDisplayLevel() const { return defaultOntologyDisplayLevel; }
    int GetPlaneMapping(int axis) const { return planeMapping[axis]; }
    const float* GetMaxPhysicalSize() const { return maxPhysicalSize.data(); }
    const int* GetMaxDimensions() const { return maxDimensions.data(); }
    GeneColorModes* GetGeneColorModes() const { return geneColorModes.get(); }

    // The URL set of a project; the first set for a null or empty project.
    // Throws "URLs not found for project %1%" for a project no set names.
    const ProjectUrls& GetUrls(const char* project) const;
    // Whether a URL set names the project.
    bool HasUrls(const std::string& project) const { return urlIndex.count(project) > 0; }
    const std::string& GetBaseUrl(const char* project) const { return GetUrls(project).base; }
    const std::string& GetGridUrl(const char* project) const { return GetUrls(project).grid; }
    const std::string& GetImageSeriesDisplayUrl(const char* project) const { return GetUrls(project).imageSeriesDisplay; }
    const std::string& GetMultiExperimentViewerUrl(const char* project) const
    {
        return GetUrls(project).multiExperimentViewer;
    }
    const std::string& GetImageViewerUrl(const char* project) const { return GetUrls(project).imageViewer; }
    const std::string& GetAtlasImageViewerUrl(const char* project) const { return GetUrls(project).atlasImageViewer; }
    const std::string& GetImageTileUrl(const char* project) const { return GetUrls(project).imageTile; }
    const std::string& GetImageServiceUrl(const char* project) const { return GetUrls(project).imageService; }
    const std::string& GetGeneSearchUrl(const char* project) const { return GetUrls(project).geneSearch; }
    const std::string& GetCorrelationSearchUrl(const char* project) const { return GetUrls(project).correlationSearch; }
    const std::string& GetDifferentialSearchUrl(const char* project) const
    {
        return GetUrls(project).differentialSearch;
    }

    bool IsMouseAtlas() const;
    bool HasProjectionProject() const;
    bool IsHumanAtlas() const;
    bool HasImageControls() const;
    bool IsHumanAtlasB() const;
    bool QueryOption() const;
    bool IsHumanAtlasC() const;
    std::string GetDataSetKindLabel() const;
    bool HasSectionImages() const { return hasSectionImages; }
    // "0378" for the atlases whose projection searches use that project's
    // URLs, else empty.
    const std::string& GetProjectionProject() const;

    // Nested updates of the spaces' volumes: the images are released when
    // the outermost update ends.
    void BeginSpaceUpdate();
    void EndSpaceUpdate();

    // Throws std::out_of_range for an index not below the count.
    AtlasSpace* GetSpace(unsigned index) const;
    AtlasSpace* FindSpace(const std::string& spaceName) const;
    int GetSpaceCount() const { return static_cast<int>(spaces.size()); }

    // Empties the local folder and writes every space's derived files; false
    // at the first space that cannot be prepared.
    bool PrepareDerivedFiles(TaskProgress* progress);
    void CreateLocalDirectory();
    // Sets which structures have meshes, from the cached list in the local
    // folder or, when it is missing or stale, from the mesh files.
    void LoadSpatialObjectList();

private:
    bool ReadSpatialObjectList(const std::string& path);
    void WriteSpatialObjectList(const std::string& path);

    std::vector<std::unique_ptr<AtlasSpace>> spaces;
    std::map<std::string, AtlasSpace*> spacesByName;
    std::vector<ProjectUrls> urlSets;
    std::map<std::string, std::size_t> urlIndex;
    std::shared_ptr<BrainOntology> ontology;
    std::string directory;
    std::string localDirectory;
    std::string name;
    std::string project;
    std::string attribution;
    Colormap annotationColormap;
    int id = 0;
    int version = 0;
    int spaceUpdateDepth = 0;
    std::array<float, 3> maxPhysicalSize{};
    std::array<int, 3> maxDimensions{};
    std::array<int, 3> planeMapping{};
    std::array<float, 4> defaultRotation{};
    std::array<float, 16> compassTransform{};
    std::shared_ptr<SearchConfig> searchConfig;
    std::unique_ptr<GeneColorModes> geneColorModes;
    Colormap* defaultModeColormap = nullptr;
    bool hasSectionImages = false;
    int defaultOntologyDisplayLevel = 0;
};
