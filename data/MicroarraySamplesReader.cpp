#include "data/MicroarraySamplesReader.h"

#include "core/NumberConversions.h"
#include "core/TextHelpers.h"

#include <charconv>
#include <exception>
#include <system_error>

namespace {

constexpr std::size_t kExpectedEntries = 1000;

std::string Text(const char* text, int length)
{
    // A JSON null arrives without text and reads as empty text.
    return text ? std::string(text, static_cast<std::size_t>(length)) : std::string();
}

unsigned int Unsigned(const std::string& text)
{
    return static_cast<unsigned int>(ParseUnsigned(text));
}

// The C library's reading of a level, quicker for the plain JSON number
// that nearly every level is: both round the decimal correctly, and text
// that is not such a number whole goes to the C library.
float ReadLevel(const char* text, int length)
{
    if (!text)
        return 0.0f;
    double value = 0;
    auto [end, error] = std::from_chars(text, text + length, value);
    if (error == std::errc() && end == text + length)
        return static_cast<float>(value);
    return static_cast<float>(StringToDouble(Text(text, length).c_str()));
}

SamplePoint EmptySample()
{
    SamplePoint sample;
    sample.x = sample.y = sample.z = -1.0f;
    return sample;
}

}

MicroarraySpaceSamples::MicroarraySpaceSamples()
    : points(std::make_shared<PointSet>())
{
    points->GetPoints().reserve(kExpectedEntries);
    values.reserve(kExpectedEntries);
}

MicroarraySamplesReader::MicroarraySamplesReader(const std::vector<int>& spaceIds)
    : parser(this)
    , currentSample(EmptySample())
{
    donorIds.reserve(kExpectedEntries);
    donorSamples.reserve(kExpectedEntries);
    for (int id : spaceIds)
        spaceSamples[id];
}

bool MicroarraySamplesReader::Feed(const unsigned char* data, int length, bool final)
{
    if (!failure.empty())
        return false;
    try {
        // A parse stopped by a level with no sample to take it.
        if (!parser.Parse(data, length, final))
            Fail(kMicroarrayFormatError);
    } catch (const std::exception&) {
        Fail(kMicroarrayFormatError);
    }
    if (final && failure.empty())
        CheckLevelBlocks();
    return failure.empty();
}

void MicroarraySamplesReader::Close()
{
    try {
        parser.Parse(nullptr, 0, true);
    } catch (const std::exception&) {
        // The transfer's own failure is what the user hears of.
    }
}

MicroarraySpaceSamples* MicroarraySamplesReader::FindSpaceSamples(int spaceId)
{
    auto found = spaceSamples.find(spaceId);
    return found == spaceSamples.end() ? nullptr : &found->second;
}

// Each kept probe takes its block by the position of its level array, and
// a short block would shift every later one onto another probe's values:
// every block must be whole.
void MicroarraySamplesReader::CheckLevelBlocks()
{
    for (const MicroarrayProbe& probe : probes) {
        if (probe.levelBlock < 0)
            return Fail(kMicroarrayFormatError);
    }
    for (const auto& [id, samples] : spaceSamples) {
        if (samples.values.size() != samples.points->GetPoints().size() * static_cast<std::size_t>(levelBlockCount))
            return Fail(kMicroarrayFormatError);
    }
}

void MicroarraySamplesReader::Fail(const std::string& text)
{
    if (failure.empty())
        failure = text;
}

bool MicroarraySamplesReader::StartArray()
{
    JSONElementHandler::StartArray();
    const std::string& key = GetCurrentKey();
    if (key == "expression_level") {
        levelCounter = 0;
        currentProbe.levelBlock = levelBlockCount++;
        inLevels = true;
    } else if (key == "probes") {
        inProbes = true;
    } else if (key == "mri" && inSample) {
        mriValues.clear();
        mriValues.reserve(3);
        inMri = true;
    } else if (key == "samples") {
        inSamples = true;
    }
    return true;
}

bool MicroarraySamplesReader::EndArray()
{
    const std::string& key = GetContainerKey();
    if (key == "expression_level")
        inLevels = false;
    else if (key == "probes")
        inProbes = false;
    else if (key == "mri" && inSample)
        inMri = false;
    else if (key == "samples")
        inSamples = false;
    return JSONElementHandler::EndArray();
}

bool MicroarraySamplesReader::StartMap()
{
    JSONElementHandler::StartMap();
    if (inSamples) {
        const std::string& key = GetCurrentKey();
        if (key == "structure")
            inStructure = true;
        else if (key == "sample")
            inSample = true;
        else if (key == "donor")
            inDonor = true;
    }
    return true;
}

bool MicroarraySamplesReader::EndMap()
{
    const std::string& key = GetContainerKey();
    if (inSamples) {
        if (key == "structure")
            inStructure = false;
        else if (key == "sample")
            inSample = false;
        else if (key == "donor")
            inDonor = false;
        else if (key == "samples")
            EndSample();
    } else if (key == "probes") {
        // A probe without an id is dropped, but its level block still
        // counts; nothing of it may pass to the next probe.
        if (currentProbe.id != 0)
            probes.push_back(currentProbe);
        currentProbe = MicroarrayProbe();
    }
    return JSONElementHandler::EndMap();
}

void MicroarraySamplesReader::EndSample()
{
    if (currentDonor != 0) {
        MicroarraySpaceSamples& samples = spaceSamples[currentDonor];
        std::vector<SamplePoint>& points = samples.points->GetPoints();
        // A sample with fewer than three coordinates keeps no position.
        if (mriValues.size() >= 3) {
            currentSample.x = static_cast<float>(mriValues[0]);
            currentSample.y = static_cast<float>(mriValues[1]);
            currentSample.z = static_cast<float>(mriValues[2]);
        }
        currentSample.index = static_cast<int>(points.size());
        points.push_back(currentSample);
        donorIds.push_back(currentDonor);
        donorSamples.push_back(&samples);
    }
    currentDonor = 0;
    currentSample = EmptySample();
    mriValues.clear();
}

bool MicroarraySamplesReader::Value(const char* text, int length)
{
    if (inLevels)
        return Level(text, length);
    if (inProbes) {
        ProbeField(Text(text, length));
        return true;
    }
    if (inMri)
        return MriValue(Text(text, length).c_str());
    if (inSamples)
        SampleField(Text(text, length));
    return true;
}

bool MicroarraySamplesReader::Level(const char* text, int length)
{
    if (levelCounter >= donorIds.size())
        return false;
    MicroarraySpaceSamples& samples = *donorSamples[levelCounter++];
    // A space holds one block of its point count for every level array
    // begun so far, however many probes outnumber the samples; more would be
    // a damaged answer growing without bound.
    std::size_t limit = samples.points->GetPoints().size() * static_cast<std::size_t>(levelBlockCount);
    if (samples.values.size() >= limit)
        return false;
    samples.values.push_back(ReadLevel(text, length));
    return true;
}

void MicroarraySamplesReader::ProbeField(const std::string& text)
{
    const std::string& key = GetCurrentKey();
    if (key == "id")
        currentProbe.id = Unsigned(text);
    else if (key == "gene-id")
        currentProbe.geneId = Unsigned(text);
    else if (key == "entrez-id")
        currentProbe.entrezId = Unsigned(text);
    else if (key == "name")
        currentProbe.name = text;
    else if (key == "gene-symbol")
        currentProbe.geneSymbol = text;
    else if (key == "gene-name")
        currentProbe.geneName = text;
}

bool MicroarraySamplesReader::MriValue(const char* text)
{
    if (mriValues.size() >= 4) {
        Fail("Invalid MRI coordinates received.");
        return false;
    }
    mriValues.push_back(StringToInt(text));
    return true;
}

void MicroarraySamplesReader::SampleField(const std::string& text)
{
    const std::string& key = GetCurrentKey();
    if (inSample && key == "well")
        currentSample.id = static_cast<int>(Unsigned(text));
    else if (inStructure && key == "id")
        currentSample.structureId = static_cast<int>(Unsigned(text));
    else if (inDonor && key == "id")
        currentDonor = static_cast<int>(Unsigned(text));
}
