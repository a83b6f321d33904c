/*
 * Opens a data set from a stream or a file: a zip archive goes to the archive loaders, any other
 * stream to LoadLegacy, and a stream starting with '<' is refused. An archive's image_series.xml
 * or data_set.xml description sets the names, title, atlas space and image series before the
 * volumes are read as projection or expression data. Every load ends in BuildStructureValues, and
 * a failed load clears available before its exception goes on. A file whose data gave no name is
 * named from a neighbouring .xml description or else from its file name.
 */
#include "data/GeneExpression.h"

#include "atlas/AdultMouseMetaReader.h"
#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "atlas/AtlasSpace.h"
#include "atlas/DevMouseMetaReader.h"
#include "core/FileHelpers.h"
#include "core/FileStream.h"
#include "core/LittleEndian.h"
#include "core/NumberConversions.h"
#include "core/TextHelpers.h"
#include "core/ZipReader.h"
#include "data/ArchiveEntries.h"
#include "data/DataSetDefaults.h"
#include "data/DataSetErrors.h"

#include <boost/algorithm/string/join.hpp>
#include <boost/format.hpp>

#include <stdexcept>

namespace {

// The little-endian signature of a zip archive's first local file header.
constexpr std::uint32_t kZipSignature = 0x04034B50;
const char* const kCommonStrain = "C57BL/6J";
const char* const kCommonSex = "Male";

// The path up to the last "." of its file name: "." in a folder name does
// not start an extension.
std::string WithoutExtension(const std::string& path)
{
    std::size_t separator = path.rfind(PathSeparator());
    std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    std::size_t dot = path.rfind('.');
    // With '/' as separator, "a/b.c/data" is returned whole, while "a/b.c/data.raw" becomes
    // "a/b.c/data".
    return dot == std::string::npos || dot < nameStart ? path : path.substr(0, dot);
}

}

bool GeneExpression::Load(IOStream& stream, bool volumesOnly, Atlas* atlas)
{
    try {
        unsigned char first = 0;
        stream.Read(&first, 1);
        // A first byte of '<' is refused before the zip test.
        if (first == '<')
            throw std::runtime_error(kUnsupportedDataFormat);
        stream.Seek(0);
        unsigned char signature[4];
        stream.Read(signature, 4);
        // Each loader reads from the start, so the stream is rewound after both peeks.
        stream.Seek(0);
        if (LittleEndianUInt32(signature) == kZipSignature)
            LoadArchive(stream, volumesOnly, atlas);
        else
            LoadLegacy(stream);
    } catch (...) {
        // Only available is reset; fields the loaders set before the throw keep what they were
        // given.
        available = false;
        throw;
    }
    // Null sizes make it use each space's annotation grid; a space a projection load has already
    // grouped at its own resolution is skipped there, since its groups are no longer empty.
    BuildStructureValues(nullptr, nullptr);
    // Failures arrive as exceptions, so the result is always true.
    return true;
}

bool GeneExpression::LoadFile(const char* utf8Path, Atlas* atlas)
{
    FileStream stream(utf8Path, std::ios::in | std::ios::binary);
    Load(stream, false, atlas);
    // The file names the data set only when its own data gave no name.
    if (name.empty())
        NameAfterFile(utf8Path);
    return true;
}

void GeneExpression::NameAfterFile(const std::string& path)
{
    std::string stem = WithoutExtension(path);
    std::string metadata = stem + ".xml";
    if (FileExists(metadata.c_str())) {
        // Fields set before a failing step keep their values; the file-name fallback below runs
        // only while name is still empty.
        try {
            DevMouseMetaReader reader(metadata.c_str());
            name = reader.geneName;
            symbol = reader.geneSymbol;
            id = reader.imageSeriesId;
            imageSeries.Load(reader);
        } catch (...) {
            // A description that cannot be read leaves the name to the file.
        }
    }
    if (name.empty()) {
        std::size_t separator = stem.rfind(PathSeparator());
        // "…/Sox2" becomes "Sox2", used as name, symbol and title alike.
        name = separator == std::string::npos ? stem : stem.substr(separator + 1);
        symbol = name;
        title = name;
    }
}

void GeneExpression::LoadArchive(IOStream& stream, bool volumesOnly, Atlas* atlas)
{
    // A volumes-only load skips the metadata, so the project already set decides which volume
    // loader runs.
    bool isProjection = project == kProjectionProject;
    ZipReader archive(&stream);
    if (!volumesOnly && ReadMetadata(archive, atlas))
        isProjection = true;
    if (isProjection)
        LoadProjectionVolumes(archive, volumesOnly);
    else
        LoadExpressionVolumes(archive, volumesOnly);
}

bool GeneExpression::ReadMetadata(ZipReader& archive, Atlas* atlas)
{
    // image_series.xml wins over data_set.xml; an archive with neither is not recognised.
    if (const ZipEntry* series = archive.FindEntry("image_series.xml"))
        return ReadSeriesMetadata(ExtractEntryText(archive, *series), atlas);
    const ZipEntry* dataSet = archive.FindEntry("data_set.xml");
    if (!dataSet)
        throw std::runtime_error(kFormatNotRecognized);
    ReadDataSetMetadata(ExtractEntryText(archive, *dataSet));
    return false;
}

bool GeneExpression::ReadSeriesMetadata(const std::string& document, Atlas* atlas)
{
    DevMouseMetaReader reader(document.data(), static_cast<int>(document.size()));
    name = reader.geneName;
    symbol = reader.geneSymbol;
    id = reader.imageSeriesId;
    entrezId = reader.entrezId;
    project = reader.projectCode;
    label = reader.sleepState;
    correlationSearchAvailable = reader.correlationSearchAvailable;
    webUrl = reader.experimentInfoUrl;

    bool isProjection = reader.projectCode == kProjectionProject;
    // A reference-space name, when given, is looked up instead of the age.
    std::string spaceName = reader.referenceSpace.empty() ? reader.age : reader.referenceSpace;
    AtlasSpace* space = nullptr;
    if (isProjection) {
        imageSeries.pixelSize = 0.35f;
        // Projection series always use the P56 space, from the given atlas or else from the atlas
        // set.
        space = atlas ? atlas->FindSpace("P56") : AtlasSet::FindSpace(kProjectionProject, "P56");
    } else {
        space = atlas ? atlas->FindSpace(spaceName) : AtlasSet::FindSpace(reader.projectCode, spaceName);
    }
    if (!space) {
        const std::string neededSpace = isProjection ? "P56" : spaceName;
        throw std::runtime_error(AtlasNotAvailableFor(reader.projectCode, neededSpace, reader.atlasId));
    }
    AddSpace(space);

    if (isProjection) {
        title = reader.transgenicLine.empty()
                    ? (boost::format("%1% - %2%") % symbol % name).str()
                    : (boost::format("%1% - %2% - %3%") % symbol % name % reader.transgenicLine).str();
    } else {
        std::vector<std::string> items;
        // The age is listed only when the atlas has more than one space.
        if (space->GetParentAtlas()->GetSpaceCount() > 1)
            items.push_back(reader.age);
        if (!reader.strain.empty() && reader.strain != kCommonStrain)
            items.push_back(reader.strain);
        if (!reader.sex.empty() && reader.sex != kCommonSex)
            items.push_back(reader.sex);
        if (!label.empty())
            items.push_back(label);
        // A two-space atlas, symbol "Sox2", age "P4", default strain and sex and no label give
        // "Sox2 (P4)".
        title = items.empty() ? symbol : symbol + " (" + boost::algorithm::join(items, " - ") + ")";
    }

    if (!reader.defaultImageIntensityRange.empty()) {
        std::vector<std::string> fields;
        SplitString(reader.defaultImageIntensityRange, &fields, ',');
        // A six-field range gives its fourth field as the maximum, e.g. "0,0,0,4095,0,0" gives
        // 4095; any other field count gives 255, and an empty range leaves maximumValue unchanged.
        maximumValue = fields.size() == 6 ? static_cast<float>(StringToDouble(fields[3].c_str())) : 255.0f;
    }
    imageSeries.Load(reader);
    return isProjection;
}

void GeneExpression::ReadDataSetMetadata(const std::string& document)
{
    AdultMouseMetaReader reader(document.data(), static_cast<int>(document.size()));
    name = reader.geneName;
    symbol = reader.geneSymbol;
    id = reader.imageSeriesId;
    entrezId = reader.entrezId;
    // Data-set descriptions are always placed in the adult space.
    AtlasSpace* space = AtlasSet::FindSpace(kAdultProject, kAdultSpace);
    if (!space)
        throw std::runtime_error(AtlasNotAvailableFor(kAdultProject, kAdultSpace, 0));
    AddSpace(space);
    // A symbol of "Sox2" and an age of "P56" give "Sox2 (P56)".
    title = (boost::format("%1% (%2%)") % symbol % reader.age).str();
    imageSeries.Load(reader);
}
