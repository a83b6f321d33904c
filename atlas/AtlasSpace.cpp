/*
 * Holds one coordinate space of an atlas: its geometry, copied from the description, plus volumes,
 * meshes, point sets and section series read on first use from the space folder or the atlas's
 * local folder. LoadImages loads the annotation and Nissl volumes, called directly or through the
 * getters. The view-resolution grid and other resolutions come from cached local files or are
 * downsampled from the full-scale annotation. PrepareDerivedImages rebuilds the raw Nissl file
 * from JPEG slices and rebuilds the grid. The grid may alias the full-scale annotation, so each
 * path that fills it first gives it its own volume.
 */
#include "atlas/AtlasSpace.h"

#include "atlas/Atlas.h"
#include "atlas/DevMouseMetaReader.h"
#include "atlas/Image3d.h"
#include "atlas/PointSet.h"
#include "atlas/StructureMeshSet.h"
#include "core/FileHelpers.h"
#include "core/TaskProgress.h"

#include <boost/format.hpp>

#include <cstdint>
#include <locale>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

template <typename T, std::size_t N>
void CopyAxes(T (&to)[3], const std::array<T, N>& from)
{
    for (int a = 0; a < 3; ++a)
        to[a] = from[a];
}

}

AtlasSpace::AtlasSpace(Atlas* owner, const std::string& spacesFolder, const AtlasSpaceDescription& description,
                       int spaceIndex)
    : atlas(owner)
    , folder(fs::path(spacesFolder) / description.spaceName)
    , name(description.spaceName)
    , id(description.spaceId)
    , index(spaceIndex)
    , transform(description.transform)
    , mniTransform(description.mniTransform)
    , invert(description.invert)
{
    // tissueSize must be filled before GetAnnotationBitDepth below, which divides the annotation
    // file size by its voxel count.
    for (int a = 0; a < 3; ++a) {
        viewSize[a] = static_cast<unsigned>(description.viewSize[a]);
        tissueSize[a] = static_cast<unsigned>(description.tissueSize[a]);
    }
    CopyAxes(origin, description.tissueOrigin);
    CopyAxes(viewSpacing, description.viewPixelSpacing);
    CopyAxes(tissueSpacing, description.tissuePixelSpacing);
    CopyAxes(meshResolution, description.meshResolution);
    CopyAxes(viewOffset, description.viewOffset);
    CopyAxes(tissueOffset, description.tissueOffset);
    // Rescales the origin from tissue voxels to view voxels: origin 10, tissue spacing 25 and view
    // spacing 100 give 10 × 25 / 100 = 2.5.
    for (int a = 0; a < 3; ++a)
        tissueVolumeOrigin[a] = static_cast<float>(origin[a]) * tissueSpacing[a] / viewSpacing[a];

    int depth = GetAnnotationBitDepth();
    if (depth != 8 && depth != 16)
        throw std::runtime_error("Annotation bit depth not supported.");
    // The bit depth sets the pixel type of both annotation volumes: 16 bits give unsigned short
    // and 8 bits unsigned char, while Nissl is always unsigned char.
    const std::type_info& annotationType = depth == 16 ? typeid(unsigned short) : typeid(unsigned char);
    annotationGrid = Image3d::Create(annotationType);
    annotation = Image3d::Create(annotationType);
    nissl = Image3d::Create(typeid(unsigned char));

    // The section files are checked only once, here; FindImage relies on these flags and never
    // looks again.
    hasCoronal = EntryExists(folder / "coronal_images.xml");
    hasSagittal = EntryExists(folder / "sagittal_images.xml");
}

AtlasSpace::~AtlasSpace()
{
    // The mesh set reads its space as it goes, so it goes while every other
    // member is still whole.
    meshSet.reset();
}

std::unique_ptr<Image3d> AtlasSpace::CreateAnnotationVolume() const
{
    return Image3d::Create(annotation->PixelType());
}

fs::path AtlasSpace::LocalFile(const std::string& fileName) const
{
    // All spaces of an atlas share its local folder, so local file names carry the space name.
    return fs::path(atlas->GetLocalDirectory()) / fileName;
}

StructureMeshSet* AtlasSpace::GetMeshSet()
{
    if (!meshSet)
        meshSet = CreateStructureMeshSet(this);
    return meshSet.get();
}

int AtlasSpace::GetAnnotationBitDepth() const
{
    std::fstream file;
    OpenFileStream(file, (folder / "Annotation").string().c_str(), std::ios::in | std::ios::binary);
    if (!file.is_open() || file.fail())
        throw std::runtime_error("Annotation file could not be opened.");
    file.seekg(0, std::ios::end);
    std::streamoff size = file.tellg();
    if (size < 0)
        throw std::runtime_error("Annotation file could not be opened.");
    // Bytes per voxel come from the file size: 100 × 100 × 100 voxels and a 2,000,000 byte file
    // give 2 bytes, so 16 bits. A size that does not divide evenly throws.
    std::uint64_t voxels = std::uint64_t(tissueSize[0]) * tissueSize[1] * tissueSize[2];
    if (voxels == 0 || static_cast<std::uint64_t>(size) % voxels != 0)
        throw std::runtime_error("Annotation file size does not correspond to the atlas space dimensions.");
    std::uint64_t bytesPerVoxel = static_cast<std::uint64_t>(size) / voxels;
    // Anything beyond a few bytes per voxel is refused by the caller anyway.
    return static_cast<int>(std::min<std::uint64_t>(bytesPerVoxel, 1u << 20) * 8);
}

void AtlasSpace::UnloadImages()
{
    // annotationGrid and resolutionCache stay loaded, but a grid that aliases the annotation is
    // cleared along with it.
    nissl->Clear();
    annotation->Clear();
    meshSet.reset();
}

bool AtlasSpace::AreImagesLoaded() const
{
    return nissl->IsLoaded() && annotation->IsLoaded();
}

void AtlasSpace::LoadImages(TaskProgress* progress, bool loadNissl, bool loadAnnotation)
{
    // There is one progress step per requested image, advanced only between the two when both are
    // requested, even if one of them was already loaded.
    int count = (loadNissl ? 1 : 0) + (loadAnnotation ? 1 : 0);
    if (count == 0)
        return;
    if (progress)
        progress->SetStepCount(count);
    if (loadAnnotation && !annotation->IsLoaded()) {
        if (!annotation->ReadRaw((folder / "Annotation").string().c_str(), tissueSize, tissueSpacing, false, progress))
            throw std::runtime_error(
                "Could not load full scale 3D annotation image. Please try reinstalling Corvane.");
    }
    if (progress && count > 1)
        progress->NextStep();
    if (loadNissl && !nissl->IsLoaded()) {
        std::string local = LocalFile("Atlas").string();
        // The Nissl volume is tried from the space folder, then from the local copy; if both fail,
        // the local copy is deleted before the error is thrown.
        if (!nissl->ReadRaw((folder / "Atlas").string().c_str(), tissueSize, tissueSpacing, invert, progress)
            && !nissl->ReadRaw(local.c_str(), tissueSize, tissueSpacing, invert, progress)) {
            RemoveFile(local.c_str());
            throw std::runtime_error("Could not load 3D Nissl image.");
        }
        nissl->SetName(LocalFile("Atlas_" + name).string().c_str());
    }
}

Image3d* AtlasSpace::GetAnnotationImage()
{
    if (!annotation->IsLoaded())
        LoadImages(nullptr, false, true);
    return annotation.get();
}

Image3d* AtlasSpace::GetNisslImage()
{
    if (!nissl->IsLoaded())
        LoadImages(nullptr, true, false);
    return nissl.get();
}

Image3d* AtlasSpace::GetAnnotationGrid()
{
    if (annotationGrid->IsLoaded())
        return annotationGrid.get();
    // Without a local grid file, PrepareDerivedImages runs first; if the file still does not
    // exist, the grid becomes the full-scale annotation itself.
    fs::path path = LocalFile("Annotation_Grid_" + name);
    if (!EntryExists(path))
        PrepareDerivedImages(nullptr);
    if (EntryExists(path)) {
        // A grid that aliases the annotation from an earlier fallback would overwrite the
        // annotation when read into, so a fresh volume is made first.
        if (annotationGrid == annotation)
            annotationGrid = CreateAnnotationVolume();
        if (!annotationGrid->ReadRaw(path.string().c_str(), viewSize, viewSpacing, false, nullptr))
            throw std::runtime_error("Could not load 3D annotation image.");
    } else {
        annotationGrid = annotation;
        GetAnnotationImage();
    }
    return annotationGrid.get();
}

Image3d* AtlasSpace::GetAnnotationAtResolution(const unsigned dims[3], const float spacing[3])
{
    // Only the x spacing is compared, and exactly: a match with the view or tissue spacing returns
    // those volumes whatever dims says, and the cache is keyed by x spacing alone.
    if (spacing[0] == viewSpacing[0])
        return GetAnnotationGrid();
    if (spacing[0] == tissueSpacing[0])
        return GetAnnotationImage();
    if (auto cached = resolutionCache.find(spacing[0]); cached != resolutionCache.end())
        return cached->second.get();

    std::shared_ptr<Image3d> volume = CreateAnnotationVolume();
    // The classic locale writes a spacing of 12.5 as "12.5" whatever the user's locale, so the
    // file name stays the same across runs.
    std::string fileName =
        (boost::format("Annotation_Grid_%1%_%2%", std::locale::classic()) % name % spacing[0]).str();
    std::string path = LocalFile(fileName).string();
    // A missing or unreadable file is replaced by a volume downsampled from the full-scale
    // annotation, which GetAnnotationImage loads if needed.
    if (!EntryExists(path) || !volume->ReadRaw(path.c_str(), dims, spacing, false, nullptr)) {
        volume->Resize(dims, spacing);
        volume->SetName(path.c_str());
        volume->Downsample(GetAnnotationImage());
    }
    resolutionCache[spacing[0]] = volume;
    return volume.get();
}

bool AtlasSpace::PrepareDerivedImages(TaskProgress* progress)
{
    fs::path nisslFile = folder / "Atlas";
    fs::path slices = folder / "AtlasSlices";
    std::error_code error;
    // This runs only when the raw Nissl file is absent and slice images exist: the slices are
    // imported and written out as that file, and any failure or exception returns false before the
    // grid is touched.
    if (!EntryExists(nisslFile) && fs::is_directory(slices, error)) {
        try {
            if (!nissl->ImportJpegSlices(slices.string().c_str(), tissueSize, tissueSpacing, progress)
                || !nissl->WriteRaw(nisslFile.string().c_str(), progress))
                return false;
            nissl->SetName(nisslFile.string().c_str());
        } catch (...) {
            return false;
        }
    }
    // Unlike the slice import above, loading both images throws on failure.
    LoadImages(nullptr, true, true);

    // The grid may share the full-scale annotation (when no grid file could
    // be made earlier); resizing that would destroy the annotation.
    if (!annotationGrid || annotationGrid == annotation)
        annotationGrid = CreateAnnotationVolume();
    // The grid is rebuilt at view size and spacing from the full annotation and named after its
    // local file.
    annotationGrid->Resize(viewSize, viewSpacing);
    annotationGrid->SetName(LocalFile("Annotation_Grid_" + name).string().c_str());
    annotationGrid->Downsample(annotation.get());
    return true;
}

std::shared_ptr<PointSet> AtlasSpace::GetSamplePoints()
{
    // The sample point set is built with this space, the inflated surface set below with null.
    return LoadPointSet(samplePoints, "samples_columns.csv", this);
}

std::shared_ptr<PointSet> AtlasSpace::GetInflatedSurfacePoints()
{
    return LoadPointSet(inflatedSurfacePoints, "inflated_surface_samples", nullptr);
}

std::shared_ptr<PointSet> AtlasSpace::LoadPointSet(std::shared_ptr<PointSet>& cached, const char* fileName,
                                                   AtlasSpace* space)
{
    if (cached)
        return cached;
    fs::path path = folder / fileName;
    if (!EntryExists(path))
        return nullptr;
    // A point file that does not load only leaves the space without those
    // points; nobody is told, and the next request reads the file again.
    try {
        cached = std::make_shared<PointSet>(path.string().c_str(), space);
    } catch (...) {
        return nullptr;
    }
    return cached;
}

SectionImage* AtlasSpace::FindCoronalImage(float x, float y, float z, int* seriesId, float* u, float* v)
{
    return FindImage(hasCoronal, coronalSeries, "coronal_images.xml", x, y, z, seriesId, u, v);
}

SectionImage* AtlasSpace::FindSagittalImage(float x, float y, float z, int* seriesId, float* u, float* v)
{
    return FindImage(hasSagittal, sagittalSeries, "sagittal_images.xml", x, y, z, seriesId, u, v);
}

SectionImage* AtlasSpace::FindImage(bool hasSeries, ImageSeries& series, const char* fileName, float x, float y,
                                    float z, int* seriesId, float* u, float* v)
{
    if (!hasSeries)
        return nullptr;
    // A series is read on first use; when its file is missing, the series stays empty and every
    // call tries again.
    if (series.sections.empty())
        LoadImageSeries(fileName, &series);
    *seriesId = series.atlasId != 0 ? series.atlasId : series.imageSeriesId;
    return series.FindNearestSection(x, y, z, u, v);
}

void AtlasSpace::LoadImageSeries(const std::string& fileName, ImageSeries* series)
{
    fs::path path = folder / fileName;
    if (EntryExists(path))
        series->Load(DevMouseMetaReader(path.string().c_str()));
}

bool AtlasSpace::MapToVantorGrid(float x, float y, float z, int* gx, int* gy, int* gz)
{
    if (!mappingFile.is_open()) {
        // clear resets the failure flags left by an earlier failed open; a failed open closes the
        // stream and throws, so the next call tries to open it again.
        mappingFile.clear();
        OpenFileStream(mappingFile, (folder / "Transforms" / "Mapping").string().c_str(),
                       std::ios::in | std::ios::binary);
        if (!mappingFile.is_open() || mappingFile.fail()) {
            mappingFile.close();
            throw std::runtime_error("The Vantor mapping file could not be opened.");
        }
    }
    // Coordinates must lie strictly between 0 and viewSize on each axis; 0 itself and NaN return
    // false.
    if (!(x > 0 && y > 0 && z > 0))
        return false;
    if (!(x < static_cast<float>(viewSize[0]) && y < static_cast<float>(viewSize[1])
          && z < static_cast<float>(viewSize[2])))
        return false;
    std::uint64_t i = static_cast<std::uint64_t>(x);
    std::uint64_t j = static_cast<std::uint64_t>(y);
    std::uint64_t k = static_cast<std::uint64_t>(z);
    // Records are 6 bytes each, in x-fastest order: with a view of 528 × 320 × 456, the point
    // (10.7, 2, 3) is record (3 × 320 + 2) × 528 + 10 = 507946, at byte 3047676.
    std::uint64_t record = (k * viewSize[1] + j) * viewSize[0] + i;

    // Clearing the flags lets a seek follow an earlier short read that left the stream at end of
    // file.
    mappingFile.clear();
    unsigned char bytes[6];
    if (!mappingFile.seekg(static_cast<std::streamoff>(record * 6)) || !mappingFile.read(reinterpret_cast<char*>(bytes), 6))
        return false;
    int values[3];
    for (int a = 0; a < 3; ++a)
        values[a] = static_cast<std::int16_t>(bytes[2 * a] | (bytes[2 * a + 1] << 8));
    if (values[0] < 0 || values[1] < 0 || values[2] < 0)
        return false;
    *gx = values[0] * 200;
    *gy = values[1] * 200;
    *gz = values[2] * 200;
    return true;
}
