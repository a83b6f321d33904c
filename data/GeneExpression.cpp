/*
 * Implements the data set's construction, its per-space bookkeeping and the texts and addresses
 * built from its fields. Each space added gets an entry in the point and group maps, so a lookup
 * by a listed space finds a table, and a null space falls back to the first listed one.
 * ResetExpressors and SetStreamLines are the protected path for filling a space: reset its table
 * with room for its count, fill it, then attach stream lines with the number of leading points
 * that start them. The address builders catch any exception from the atlas or from boost::format
 * and answer empty.
 */
#include "data/GeneExpression.h"

#include "atlas/Atlas.h"
#include "atlas/AtlasSet.h"
#include "atlas/AtlasSpace.h"
#include "atlas/BrainStructure.h"
#include "core/MemoryStreamRef.h"
#include "data/BrainExpressionModel.h"
#include "data/DataSetErrors.h"
#include "data/ProjectionStreamLines.h"

#include <boost/format.hpp>

#include <algorithm>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace {

std::string Text(const char* text)
{
    // Turns a null C string into an empty string, since building a std::string from a null pointer
    // is undefined.
    return text ? text : "";
}

// What the probe text names for a point that was never looked up.
const BrainStructure kNoStructure;

}

GeneExpression::GeneExpression() = default;

GeneExpression::GeneExpression(const char* geneName, const char* geneSymbol)
    : name(Text(geneName))
    , symbol(Text(geneSymbol))
    , loaded(false)
{
}

// available holds when either id is set, e.g. dataSetId 0 with geneIdentifier 7 still counts as
// available.
GeneExpression::GeneExpression(const char* geneName, const char* geneSymbol, const char* projectCode,
                               int dataSetId, int geneIdentifier, float searchScore)
    : id(dataSetId)
    , geneId(geneIdentifier)
    , name(Text(geneName))
    , symbol(Text(geneSymbol))
    , project(Text(projectCode))
    , loaded(false)
    , available(dataSetId != 0 || geneIdentifier != 0)
    , score(searchScore)
{
}

// Delegates for the ids, names and score, then sets the fields only a gene-search result carries.
GeneExpression::GeneExpression(const char* geneName, const char* geneSymbol, const char* projectCode,
                               const char* storage, const char* qualifier, int planeOfSection, int dataSetId,
                               int geneIdentifier, float searchScore)
    : GeneExpression(geneName, geneSymbol, projectCode, dataSetId, geneIdentifier, searchScore)
{
    storageDirectory = Text(storage);
    label = Text(qualifier);
    imageSeries.SetPlaneOfSection(planeOfSection);
}

// Default member values apply first, so loaded and available start true; Load's exceptions leave
// the constructor, and no half-built object escapes.
GeneExpression::GeneExpression(const void* data, int size)
{
    MemoryStreamRef stream(data, size);
    Load(stream, false, nullptr);
}

GeneExpression::~GeneExpression() = default;

bool GeneExpression::AddSpace(AtlasSpace* space)
{
    // The duplicate check comes first, so a space is listed once and its atlas share is taken
    // once.
    if (HasSpace(space))
        return false;
    spaces.push_back(space);
    // A null space is still listed and gets tables, but no atlas share.
    if (space) {
        // ShareAtlas can answer null, e.g. for an atlas outside the set; then nothing is kept.
        if (std::shared_ptr<Atlas> share = AtlasSet::ShareAtlas(space->GetParentAtlas()))
            atlasShares.push_back(std::move(share));
    }
    // operator[] creates the empty entries, so later lookups by this space find a table rather
    // than null.
    expressors[space];
    groups[space];
    // The title names the space only when its atlas has more than one, e.g. symbol Gad1 in space
    // P56 of a multi-space atlas gives "Gad1 (P56)".
    if (space && space->GetParentAtlas()->GetSpaceCount() > 1)
        // Joined by hand: a search answer titles a thousand entries.
        title = symbol + " (" + space->GetName() + ")";
    else
        title = symbol;
    return true;
}

void GeneExpression::Unload()
{
    for (AtlasSpace* space : spaces) {
        // Swapping with an empty vector frees the capacity, which clear would keep; groups are
        // emptied along with the tables they point into.
        std::vector<ExpressorGroup>().swap(groups[space]);
        std::vector<Expressor>().swap(expressors[space]);
        lineExpressorCounts.erase(space);
    }
    imageSeries.Clear();
    // An entry with no id, gene id or storage directory stays loaded, since nothing could fetch it
    // again.
    if (id != 0 || geneId != 0 || !storageDirectory.empty())
        loaded = false;
}

std::string GeneExpression::GetWebUrl() const
{
    // The metadata's page wins; otherwise the first space's atlas supplies a pattern whose one
    // argument is the data set id.
    if (!webUrl.empty())
        return webUrl;
    AtlasSpace* space = GetSpace(0);
    if (!space)
        return {};
    try {
        const std::string& pattern = space->GetAtlas()->GetImageSeriesDisplayUrl(project.c_str());
        // The classic locale keeps the id free of digit grouping, e.g. 1234567 stays 1234567
        // rather than 1,234,567.
        return (boost::format(pattern, std::locale::classic()) % id).str();
    } catch (const std::exception&) {
        return {};
    }
}

std::string GeneExpression::GetProbeUrl(const BrainExpressionModel& model) const
{
    return GetProbeUrl(model.GetProbeExpressor(), model.GetProbeSpace());
}

std::string GeneExpression::GetProbeUrl(const Expressor* probe, AtlasSpace* probeSpace) const
{
    if (!probe || !probeSpace)
        return {};
    try {
        const SectionImage* section = imageSeries.FindSection(probe->section);
        if (!section)
            return {};
        // Whole pixels, written the way a float of that value prints.
        float dx = static_cast<float>(probe->imageX - section->x);
        float dy = static_cast<float>(probe->imageY - section->y);
        boost::format viewer(probeSpace->GetAtlas()->GetImageViewerUrl(project.c_str()), std::locale::classic());
        std::ostringstream url;
        // The classic locale keeps decimal points and no grouping in the coordinates.
        url.imbue(std::locale::classic());
        // The pattern's argument count picks the form: one slot takes the section id with z 50,
        // two take section and data set ids with z 6 for projection sets and 7 otherwise.
        if (viewer.expected_args() == 1)
            url << (viewer % section->id) << "&x=" << dx << "&y=" << dy << "&z=50";
        else
            url << (viewer % section->id % id) << "&x=" << dx << "&y=" << dy << "&z=" << (projection ? "6" : "7");
        return url.str();
    } catch (const std::exception&) {
        return {};
    }
}

void GeneExpression::WriteExpressorInfo(std::ostream& out, const Expressor* expressor, AtlasSpace* space) const
{
    if (!expressor || !space)
        return;
    const float* spacing = space->GetViewVolumeSpacing();
    // A point never looked up prints the name and acronym of the default-constructed structure.
    const BrainStructure* structure = expressor->structure ? expressor->structure : &kNoStructure;
    out << (projection ? "Primary Injection: " : "Gene: ") << symbol << std::endl;
    out << "Annotation: " << structure->name << " (" << structure->acronym << ") " << std::endl;
    out << "Intensity: ";
    // Negative intensities, including the injection-site marker -16000, print n/a.
    if (expressor->intensity >= 0)
        out << expressor->intensity;
    else
        out << "n/a";
    // Density is stored times 1000, so 250 prints 0.25; energy is that fraction times intensity,
    // e.g. 0.25 x 80 = 20.
    out << ", Density: " << expressor->density / 1000 << std::endl;
    if (!projection)
        out << "Energy: " << expressor->density / 1000 * expressor->intensity << std::endl;
    // Voxel position times the view spacing, divided by 1000, e.g. x 10 with spacing 25 gives
    // 0.25.
    out << "Location: " << expressor->x * spacing[0] / 1000 << ", " << expressor->y * spacing[1] / 1000 << ", "
        << expressor->z * spacing[2] / 1000;
}

void GeneExpression::GetExpressorPosition(const Expressor* expressor, AtlasSpace*, float out[3]) const
{
    out[0] = expressor ? expressor->x : 0.0f;
    out[1] = expressor ? expressor->y : 0.0f;
    out[2] = expressor ? expressor->z : 0.0f;
}

AtlasSpace* GeneExpression::GetSpace(int index) const
{
    // Negative or past-the-end indexes give null rather than throwing.
    if (index < 0 || static_cast<std::size_t>(index) >= spaces.size())
        return nullptr;
    return spaces[static_cast<std::size_t>(index)];
}

bool GeneExpression::HasSpace(AtlasSpace* space) const
{
    return std::find(spaces.begin(), spaces.end(), space) != spaces.end();
}

template <class Table> Table* GeneExpression::FindTable(std::map<AtlasSpace*, Table>& tables, AtlasSpace* space)
{
    // A null space falls back to the first listed space; with none listed, the null key itself is
    // looked up.
    if (!space && !spaces.empty())
        space = spaces.front();
    auto found = tables.find(space);
    return found == tables.end() ? nullptr : &found->second;
}

std::vector<Expressor>* GeneExpression::GetExpressors(AtlasSpace* space)
{
    return FindTable(expressors, space);
}

std::vector<ExpressorGroup>* GeneExpression::GetExpressorGroups(AtlasSpace* space)
{
    return FindTable(groups, space);
}

std::shared_ptr<ProjectionStreamLines> GeneExpression::GetStreamLines(AtlasSpace* space) const
{
    // The same fallback as FindTable; a space without stream lines gives null.
    if (!space && !spaces.empty())
        space = spaces.front();
    auto found = streamLines.find(space);
    return found == streamLines.end() ? nullptr : found->second;
}

Expressor* GeneExpression::FindExpressor(int expressorId, AtlasSpace* space)
{
    auto table = expressors.find(space);
    if (table == expressors.end())
        return nullptr;
    std::vector<Expressor>& points = table->second;
    // lower_bound relies on the table being sorted by id, as the filler's creation-order ids keep
    // it; with ids 1 to 5, searching 3 gives the third point and searching 6 gives null.
    auto found = std::lower_bound(points.begin(), points.end(), expressorId,
                                  [](const Expressor& point, int wanted) { return point.id < wanted; });
    return found != points.end() && found->id == expressorId ? &*found : nullptr;
}

void GeneExpression::SetColor(float red, float green, float blue)
{
    color = {red, green, blue};
}

std::string GeneExpression::GetImageServiceQuery() const
{
    return projection ? "?colormap=projection" : "?filter=colormap&filterVals=0.5,0.99,0,255,4";
}

AtlasSpace* GeneExpression::GetVolumeSpace() const
{
    // A missing or null first space throws the atlas sentence, so a volume load fails before it
    // writes anything.
    if (spaces.empty() || !spaces.front())
        throw std::runtime_error(kAtlasNotAvailable);
    return spaces.front();
}

std::vector<Expressor>& GeneExpression::ResetExpressors(AtlasSpace* space, std::size_t count)
{
    // Groups, lines and line counts go first because they point into the table being cleared;
    // reserve then sets the capacity the filler checks, so filling never reallocates.
    std::vector<ExpressorGroup>().swap(groups[space]);
    streamLines.erase(space);
    lineExpressorCounts.erase(space);
    std::vector<Expressor>& table = expressors[space];
    table.clear();
    table.reserve(count);
    return table;
}

void GeneExpression::SetStreamLines(AtlasSpace* space, std::shared_ptr<ProjectionStreamLines> lines,
                                    std::size_t lineCount)
{
    // Null lines change nothing, so the line count that ResetExpressors erased stays absent.
    if (!lines)
        return;
    streamLines[space] = std::move(lines);
    lineExpressorCounts[space] = lineCount;
}

bool IsCorrelationSearchAvailable(const GeneExpression* dataSet)
{
    if (!dataSet || dataSet->id == 0 || !dataSet->correlationSearchAvailable)
        return false;
    AtlasSpace* space = dataSet->GetSpace(0);
    if (!space)
        return false;
    try {
        // The atlas call comes last; an empty argument only tests whether the atlas has any
        // address, and a throw counts as unavailable.
        return !space->GetAtlas()->GetCorrelationSearchUrl("").empty();
    } catch (const std::exception&) {
        return false;
    }
}
