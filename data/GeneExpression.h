#pragma once

#include "atlas/ImageSeries.h"
#include "core/LargeBuffer.h"
#include "data/DataSetDefaults.h"
#include "data/Expressor.h"
#include "data/ExpressorGroup.h"

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

class Atlas;
class AtlasSpace;
class BrainExpressionModel;
class IOStream;
class ProjectionStreamLines;
class ZipReader;

// One expression data set: the expression of one gene in one image series,
// or one projection experiment, mapped into atlas spaces. Per space it holds
// a table of sampled points and one group per ontology structure that lists
// the points (and stream lines) inside that structure. Search results and
// gene lists make entries without content that are loaded when needed.
//
// The groups point into the tables and into the stream lines, so a table is
// only ever replaced together with its groups.
class GeneExpression
{
public:
    // Empty, loaded and available: to be filled by Load or LoadFile.
    GeneExpression();
    // Null texts count as empty. Not loaded, available.
    GeneExpression(const char* name, const char* symbol);
    // Not loaded; available when either id is not 0.
    GeneExpression(const char* name, const char* symbol, const char* project, int dataSetId, int geneId,
                   float score);
    // As above, for a gene-search result that names its storage and plane.
    GeneExpression(const char* name, const char* symbol, const char* project, const char* storageDirectory,
                   const char* label, int planeOfSection, int dataSetId, int geneId, float score);
    // Loads a data-set file held in memory; its errors leave the constructor.
    GeneExpression(const void* data, int size);
    virtual ~GeneExpression();
    GeneExpression(const GeneExpression&) = delete;
    GeneExpression& operator=(const GeneExpression&) = delete;

    // Reads a data-set stream from its start: a zip archive or the older
    // single-file layout. volumesOnly reads no metadata and only what a
    // thumbnail needs; the data set must then have its first space already.
    // The metadata's space is looked up in `atlas`, or in the atlas set when
    // it is null. Returns true; failures throw, clearing `available`.
    virtual bool Load(IOStream& stream, bool volumesOnly, Atlas* atlas);
    // Load from a file, then names from a metadata file beside it or from the
    // file name when the data set has none.
    virtual bool LoadFile(const char* utf8Path, Atlas* atlas);
    // False, changing nothing, when the space is present already.
    virtual bool AddSpace(AtlasSpace* space);
    // Empties every space's points and groups and the image series; the data
    // set counts as not loaded when it can be fetched again.
    virtual void Unload();
    virtual int GetId() const { return id; }
    // The experiment page from the metadata, else the atlas's image-series
    // page for this data set; empty when neither can be made.
    virtual std::string GetWebUrl() const;
    // The image-viewer address of the section image that shows the model's
    // probed point; empty when there is none.
    virtual std::string GetProbeUrl(const BrainExpressionModel& model) const;
    std::string GetProbeUrl(const Expressor* probe, AtlasSpace* probeSpace) const;
    virtual bool IsProjection() const { return projection; }
    virtual float GetMaximumValue() const { return maximumValue; }
    // The probe information text of one point; nothing without a point or
    // a space.
    virtual void WriteExpressorInfo(std::ostream& out, const Expressor* expressor, AtlasSpace* space) const;
    // Where the point is drawn: its own position (0, 0, 0 for null).
    virtual void GetExpressorPosition(const Expressor* expressor, AtlasSpace* space, float out[3]) const;

    // Null when the index is out of range.
    AtlasSpace* GetSpace(int index) const;
    bool HasSpace(AtlasSpace* space) const;
    // A null space means the first space; null when there is no table.
    std::vector<Expressor>* GetExpressors(AtlasSpace* space);
    std::vector<ExpressorGroup>* GetExpressorGroups(AtlasSpace* space);
    std::shared_ptr<ProjectionStreamLines> GetStreamLines(AtlasSpace* space) const;
    // Binary search in exactly that space's table; null when absent.
    Expressor* FindExpressor(int expressorId, AtlasSpace* space);
    // No notification: the model tells its listeners.
    void SetColor(float red, float green, float blue);
    // What the image service needs to colour a section image for this set.
    std::string GetImageServiceQuery() const;

    ImageSeries imageSeries;
    // The voxel values the scene ray-casts (the projection density, or the
    // older layout's volume), on the grid of gridDimensions and gridSpacing,
    // shown as value x volumeScale x 255. Kept only while volume rendering is
    // on; empty otherwise and for gene-expression archives.
    LargeVector<float> volumeBuffer;
    std::array<int, 3> gridDimensions{};
    std::array<float, 3> gridSpacing{};
    float volumeScale = 0;
    float maximumValue = 255.0f;
    int id = 0;
    int geneId = 0;
    int entrezId = 0;
    std::string name;
    std::string title;
    std::string symbol;
    std::string storageDirectory;
    std::string label;
    std::string project;
    std::string webUrl;
    bool loaded = true;
    bool available = true;
    bool correlationSearchAvailable = true;
    std::array<float, 3> color{0.9f, 0.9f, 0.0f};
    bool visible = true;
    float score = -1.0f;
    std::pair<float, float> defaultRange = kDefaultDataSetRange;
    std::pair<float, float> displayRange = kDefaultDataSetRange;
    // Of the finite intensities that are 0 or more.
    float meanIntensity = 0;
    float intensityDeviation = 1.0f;
    bool projection = false;

protected:
    virtual void LoadArchive(IOStream& stream, bool volumesOnly, Atlas* atlas);
    virtual void LoadLegacy(IOStream& stream);
    virtual void LoadExpressionVolumes(ZipReader& archive, bool energyOnly);
    virtual void LoadProjectionVolumes(ZipReader& archive, bool densityOnly);
    // Builds the groups and the intensity statistics of every space whose
    // groups are empty, looking structures up in the annotation at the given
    // grid, or at the view grid when either is null.
    virtual void BuildStructureValues(const unsigned* dimensions, const float* spacing);

    // The space a volume load fills: the first one, which must exist.
    AtlasSpace* GetVolumeSpace() const;
    // Gives the space an empty table with room for `count` points; its
    // groups, stream lines and line points go, as they would point into the
    // old table.
    std::vector<Expressor>& ResetExpressors(AtlasSpace* space, std::size_t count);
    // Stream lines whose first `lineCount` table points start them.
    void SetStreamLines(AtlasSpace* space, std::shared_ptr<ProjectionStreamLines> lines, std::size_t lineCount);

private:
    // The density volume as fractions of its full value, for ray casting.
    void KeepDensityVolume(const unsigned short* densities, std::size_t voxelCount);
    // The metadata of a zip archive; true for a projection data set.
    bool ReadMetadata(ZipReader& archive, Atlas* atlas);
    bool ReadSeriesMetadata(const std::string& document, Atlas* atlas);
    void ReadDataSetMetadata(const std::string& document);
    void NameAfterFile(const std::string& path);
    template <class Table> Table* FindTable(std::map<AtlasSpace*, Table>& tables, AtlasSpace* space);

    std::vector<AtlasSpace*> spaces;
    std::map<AtlasSpace*, std::vector<Expressor>> expressors;
    std::map<AtlasSpace*, std::vector<ExpressorGroup>> groups;
    std::map<AtlasSpace*, std::shared_ptr<ProjectionStreamLines>> streamLines;
    // How many points at the start of a space's table stand for its stream
    // lines: 0 when the table holds only voxels.
    std::map<AtlasSpace*, std::size_t> lineExpressorCounts;
    // Keeps the atlases of the spaces whole when a rescan of the atlas set
    // drops them; atlases from outside the set are not shared.
    std::vector<std::shared_ptr<Atlas>> atlasShares;
};

// True when the data set has an id, allows the search, has a first space and
// that space's atlas names a correlation-search address.
bool IsCorrelationSearchAvailable(const GeneExpression* dataSet);
