#pragma once

#include "atlas/AtlasSpaceDescription.h"
#include "atlas/ImageSeries.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

class Atlas;
class Image3d;
class PointSet;
class StructureMeshSet;
class TaskProgress;
struct SectionImage;

// One coordinate space of an atlas, with two grids over the same anatomy:
// the view volume, in which the program draws and samples, and the tissue
// volume of the full-scale annotation and Nissl files. Volumes load on
// demand; derived volumes are cached as files in the atlas's local folder.
class AtlasSpace
{
public:
    // Throws when the space's "Annotation" file is missing or does not fit
    // the description.
    AtlasSpace(Atlas* atlas, const std::string& spacesFolder, const AtlasSpaceDescription& description, int index);
    ~AtlasSpace();
    AtlasSpace(const AtlasSpace&) = delete;
    AtlasSpace& operator=(const AtlasSpace&) = delete;

    Atlas* GetAtlas() const { return atlas; }
    Atlas* GetParentAtlas() const { return atlas; }

    // The annotation on a requested grid, computed once and cached as a file.
    Image3d* GetAnnotationAtResolution(const unsigned dims[3], const float spacing[3]);
    // The annotation on the view grid.
    Image3d* GetAnnotationGrid();
    Image3d* GetAnnotationImage();
    Image3d* GetNisslImage();
    // Null when the program has installed no mesh set factory. Deleted by
    // UnloadImages: do not keep the pointer across it.
    StructureMeshSet* GetMeshSet();

    const std::filesystem::path& GetDirectory() const { return folder; }
    const std::string& GetName() const { return name; }
    const float* GetTransform() const { return transform.data(); }
    const float* GetMniTransform() const { return mniTransform.data(); }
    const unsigned* GetDimensions() const { return viewSize; }
    const unsigned* GetTissueVolumeDimensions() const { return tissueSize; }
    const float* GetViewVolumeSpacing() const { return viewSpacing; }
    const float* GetTissueVolumeSpacing() const { return tissueSpacing; }
    const float* GetMeshResolution() const { return meshResolution; }
    const int* GetOrigin() const { return origin; }
    const float* GetTissueVolumeOrigin() const { return tissueVolumeOrigin; }
    const float* GetTissueVolumeOffset() const { return tissueOffset; }
    const float* GetViewVolumeOffset() const { return viewOffset; }
    int GetId() const { return id; }
    int GetIndex() const { return index; }

    // The space's sample table, positions in view-volume voxels with their
    // structures, and the points of its inflated surface as stored. Loaded
    // on first request and kept; null when the file is missing or does not
    // load, and then looked for again at the next request.
    std::shared_ptr<PointSet> GetSamplePoints();
    std::shared_ptr<PointSet> GetInflatedSurfacePoints();

    // Drops the annotation and Nissl voxels and the mesh set; the annotation
    // grid and the cached grids stay.
    void UnloadImages();
    bool AreImagesLoaded() const;
    void LoadImages(TaskProgress* progress, bool nissl, bool annotation);
    // Builds the Nissl file from JPEG slices when needed and writes the
    // annotation grid file. False when the Nissl file cannot be made.
    bool PrepareDerivedImages(TaskProgress* progress);
    // 8 or 16 for a usable "Annotation" file, from its size.
    int GetAnnotationBitDepth() const;

    bool HasCoronalImages() const { return hasCoronal; }
    bool HasSagittalImages() const { return hasSagittal; }
    SectionImage* FindCoronalImage(float x, float y, float z, int* seriesId, float* u, float* v);
    SectionImage* FindSagittalImage(float x, float y, float z, int* seriesId, float* u, float* v);
    void LoadImageSeries(const std::string& fileName, ImageSeries* series);

    // A view-volume position to the grid of the seed-correlation service;
    // false for a position outside the volume or without a grid position.
    // Throws when the mapping file cannot be opened.
    bool MapToVantorGrid(float x, float y, float z, int* gx, int* gy, int* gz);

private:
    SectionImage* FindImage(bool hasSeries, ImageSeries& series, const char* fileName, float x, float y, float z,
                            int* seriesId, float* u, float* v);
    std::unique_ptr<Image3d> CreateAnnotationVolume() const;
    std::shared_ptr<PointSet> LoadPointSet(std::shared_ptr<PointSet>& cached, const char* fileName, AtlasSpace* space);
    std::filesystem::path LocalFile(const std::string& fileName) const;

    Atlas* atlas;
    std::unique_ptr<StructureMeshSet> meshSet;
    std::shared_ptr<Image3d> annotationGrid;
    std::map<float, std::shared_ptr<Image3d>> resolutionCache;
    std::shared_ptr<Image3d> annotation;
    std::shared_ptr<Image3d> nissl;
    std::shared_ptr<PointSet> samplePoints;
    std::shared_ptr<PointSet> inflatedSurfacePoints;
    ImageSeries coronalSeries;
    ImageSeries sagittalSeries;
    bool hasCoronal = false;
    bool hasSagittal = false;
    std::filesystem::path folder;
    std::string name;
    std::fstream mappingFile;
    unsigned viewSize[3];
    unsigned tissueSize[3];
    int id;
    int index;
    int origin[3];
    float tissueVolumeOrigin[3];
    float viewSpacing[3];
    float tissueSpacing[3];
    float meshResolution[3];
    float viewOffset[3];
    float tissueOffset[3];
    std::array<float, 16> transform;
    std::array<float, 16> mniTransform;
    bool invert;
};
