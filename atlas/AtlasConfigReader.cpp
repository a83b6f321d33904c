#include "atlas/AtlasConfigReader.h"

#include "atlas/UrlTemplate.h"
#include "core/FileHelpers.h"
#include "core/NumberConversions.h"
#include "core/XMLFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace {

bool Is(const char* name, const char* expected)
{
    return std::strcmp(name, expected) == 0;
}

// The value of the last attribute of that name, or null.
const char* FindAttribute(const char** attributes, const char* name)
{
    const char* value = nullptr;
    for (const char** a = attributes; *a; a += 2) {
        if (Is(a[0], name))
            value = a[1];
    }
    return value;
}

// 0, 1 or 2 for the three names of the axes, -1 for any other name.
int AxisOf(const char* name, const char* first, const char* second, const char* third)
{
    if (Is(name, first))
        return 0;
    if (Is(name, second))
        return 1;
    if (Is(name, third))
        return 2;
    return -1;
}

int SizeAxis(const char* name)
{
    return AxisOf(name, "width", "height", "depth");
}

int PositionAxis(const char* name)
{
    return AxisOf(name, "x", "y", "z");
}

float StringToFloat(const char* text)
{
    return static_cast<float>(StringToDouble(text));
}

void ReadFloatAxes(const char** attributes, std::array<float, 3>& out)
{
    for (const char** a = attributes; *a; a += 2) {
        int axis = PositionAxis(a[0]);
        if (axis >= 0)
            out[axis] = StringToFloat(a[1]);
    }
}

// White-space separated numbers with a decimal point, whatever the locale.
bool ExtractFloats(const std::string& text, float* out, int count)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    for (int i = 0; i < count; ++i) {
        if (!(stream >> out[i]))
            return false;
    }
    return true;
}

const std::pair<const char*, std::string ProjectUrls::*> kUrlElements[] = {
    {"grid", &ProjectUrls::grid},
    {"imageSeriesDisplay", &ProjectUrls::imageSeriesDisplay},
    {"multiExperimentViewer", &ProjectUrls::multiExperimentViewer},
    {"imageTile", &ProjectUrls::imageTile},
    {"imageService", &ProjectUrls::imageService},
    {"imageViewer", &ProjectUrls::imageViewer},
    {"differentialSearch", &ProjectUrls::differentialSearch},
    {"correlationSearch", &ProjectUrls::correlationSearch},
    {"atlasImageViewer", &ProjectUrls::atlasImageViewer},
    {"geneSearch", &ProjectUrls::geneSearch},
    {"dataSearch", &ProjectUrls::geneSearch},
};

}

AtlasConfigReader::AtlasConfigReader(const char* path)
{
    if (!path)
        throw std::invalid_argument("Atlas configuration file path not specified.");
    std::unique_ptr<FILE, int (*)(FILE*)> file(OpenCFile(path, "r"), &std::fclose);
    if (!file)
        throw std::runtime_error("Atlas configuration file could not be opened.");

    XMLParser parser(this);
    if (!ParseXmlFile(parser, file.get()))
        throw std::runtime_error("Error parsing atlas configuration file.");
    if (atlasId == 0 || atlasName.empty() || spaceDescriptions.empty())
        throw std::runtime_error("Atlas configuration file is incomplete.");
}

void AtlasConfigReader::StartElement(const char* name, const char** attributes)
{
    text.clear();
    bool taken = true;
    if (Is(name, "atlas") || Is(name, "atlas-info")) {
        ReadAtlasAttributes(attributes);
    } else if (Is(name, "space")) {
        ResetSpace();
        for (const char** a = attributes; *a; a += 2) {
            if (Is(a[0], "name"))
                space.spaceName = a[1];
            else if (Is(a[0], "id"))
                space.spaceId = StringToInt(a[1]);
        }
    } else if (Is(name, "view-volume")) {
        section = kViewVolume;
    } else if (Is(name, "tissue-volume")) {
        section = kTissueVolume;
        if (const char* invert = FindAttribute(attributes, "invert"))
            space.invert = Is(invert, "true");
    } else if (Is(name, "size")) {
        taken = ReadSize(attributes);
    } else if (Is(name, "pixel-spacing")) {
        taken = ReadPixelSpacing(attributes);
    } else if (Is(name, "origin")) {
        taken = ReadOrigin(attributes);
    } else if (Is(name, "offset")) {
        taken = ReadOffset(attributes);
    } else if (Is(name, "mesh-resolution")) {
        taken = ReadMeshResolutionAttributes(attributes);
    } else if (Is(name, "plane-mapping")) {
        ReadPlaneMapping(attributes);
    } else if (Is(name, "urls")) {
        ReadUrlsAttributes(attributes);
    } else if (Is(name, "host")) {
        ReadHost(attributes);
        return;
    }
    if (taken && section == kUrlSet) {
        if (const char* key = FindAttribute(attributes, "key"))
            currentKey = key;
    }
}

void AtlasConfigReader::ReadAtlasAttributes(const char** attributes)
{
    for (const char** a = attributes; *a; a += 2) {
        const char* name = a[0];
        const char* value = a[1];
        if (Is(name, "name")) {
            atlasName = value;
        } else if (Is(name, "project")) {
            atlasProject = value;
        } else if (Is(name, "attribution")) {
            attribution = value;
        } else if (Is(name, "id")) {
            atlasId = StringToInt(value);
            if (atlasId == 0)
                throw std::runtime_error("Atlas ID out of range.");
        } else if (Is(name, "version")) {
            atlasVersion = StringToInt(value);
            if (atlasVersion < 0)
                throw std::runtime_error("Atlas version out of range.");
        } else if (Is(name, "min-app-version")) {
            minAppVersion = StringToInt(value);
            if (minAppVersion < 0)
                throw std::runtime_error("Minimum application version out of range.");
        }
    }
}

void AtlasConfigReader::ResetSpace()
{
    std::array<float, 16> mniTransform = space.mniTransform;
    space = AtlasSpaceDescription();
    space.mniTransform = mniTransform;
}

bool AtlasConfigReader::ReadSize(const char** attributes)
{
    if (section != kViewVolume && section != kTissueVolume)
        return false;
    std::array<int, 3>& size = section == kViewVolume ? space.viewSize : space.tissueSize;
    for (const char** a = attributes; *a; a += 2) {
        int value = StringToInt(a[1]);
        if (value < 1)
            throw std::runtime_error("Atlas dimension out of range.");
        int axis = SizeAxis(a[0]);
        if (axis >= 0)
            size[axis] = value;
    }
    return true;
}

bool AtlasConfigReader::ReadPixelSpacing(const char** attributes)
{
    if (section != kViewVolume && section != kTissueVolume)
        return false;
    std::array<float, 3>& spacing = section == kViewVolume ? space.viewPixelSpacing : space.tissuePixelSpacing;
    for (const char** a = attributes; *a; a += 2) {
        float value = StringToFloat(a[1]);
        // NaN and infinity are no spacing either; every extent computed from
        // them would be meaningless.
        if (!(value > 0) || std::isinf(value))
            throw std::runtime_error("Pixel spacing out of range.");
        int axis = SizeAxis(a[0]);
        if (axis >= 0)
            spacing[axis] = value;
    }
    return true;
}

bool AtlasConfigReader::ReadOrigin(const char** attributes)
{
    if (section != kTissueVolume)
        return false;
    for (const char** a = attributes; *a; a += 2) {
        int axis = PositionAxis(a[0]);
        if (axis >= 0)
            space.tissueOrigin[axis] = StringToInt(a[1]);
    }
    return true;
}

bool AtlasConfigReader::ReadOffset(const char** attributes)
{
    if (section != kViewVolume && section != kTissueVolume)
        return false;
    ReadFloatAxes(attributes, section == kViewVolume ? space.viewOffset : space.tissueOffset);
    return true;
}

bool AtlasConfigReader::ReadMeshResolutionAttributes(const char** attributes)
{
    if (section != kTissueVolume)
        return false;
    ReadFloatAxes(attributes, space.meshResolution);
    return true;
}

void AtlasConfigReader::ReadPlaneMapping(const char** attributes)
{
    for (const char** a = attributes; *a; a += 2) {
        int axis = PositionAxis(a[0]);
        if (axis < 0)
            continue;
        int plane = StringToInt(a[1]);
        if (plane < 0 || plane > 2)
            return;
        planeMapping[axis] = plane;
    }
}

void AtlasConfigReader::ReadUrlsAttributes(const char** attributes)
{
    for (const char** a = attributes; *a; a += 2) {
        if (Is(a[0], "base"))
            urls.base = a[1];
        else if (Is(a[0], "project"))
            urls.project = a[1];
    }
    if (urls.project.empty())
        urls.project = atlasProject;
    section = kUrlSet;
}

void AtlasConfigReader::ReadHost(const char** attributes)
{
    if (section != kUrlSet)
        return;
    const char* key = FindAttribute(attributes, "key");
    const char* host = FindAttribute(attributes, "host");
    // The first definition of a key serves every later URL set.
    if (key && host && *key && *host)
        hosts.emplace(key, host);
}

void AtlasConfigReader::EndElement(const char* name)
{
    if (Is(name, "urls")) {
        section = kNoSection;
        urlSets.push_back(urls);
        ResetUrls();
    } else if (section == kUrlSet) {
        EndUrlElement(name);
    } else {
        EndDescriptionElement(name);
    }
}

void AtlasConfigReader::EndUrlElement(const char* name)
{
    for (const auto& [element, field] : kUrlElements) {
        if (Is(name, element)) {
            urls.*field = MakeUrl();
            currentKey.clear();
            return;
        }
    }
}

std::string AtlasConfigReader::MakeUrl() const
{
    if (text.size() > 4 && text.compare(0, 4, "%1%/") == 0)
        return FillUrlTemplateBase(text, urls.base);
    auto host = hosts.find(currentKey);
    return (host != hosts.end() ? host->second : urls.base) + text;
}

void AtlasConfigReader::EndDescriptionElement(const char* name)
{
    if (Is(name, "transform") || Is(name, "mni-transform")) {
        if (section != kTissueVolume)
            return;
        std::array<float, 16>& matrix = Is(name, "transform") ? space.transform : space.mniTransform;
        if (!ReadMatrix(matrix.data()))
            throw std::runtime_error("Incomplete transform matrix in atlas configuration file.");
    } else if (Is(name, "compass-transform")) {
        if (!ReadMatrix(compassTransform.data()))
            throw std::runtime_error("Incomplete compass transform matrix in atlas configuration file.");
    } else if (Is(name, "mesh-resolution")) {
        if (text.empty())
            return;
        float resolution = StringToFloat(text.c_str());
        if (resolution < 0)
            throw std::runtime_error("Mesh resolution out of range.");
        space.meshResolution.fill(resolution);
    } else if (Is(name, "space")) {
        CheckSpace();
        spaceDescriptions.push_back(space);
    } else if (Is(name, "default-rotation")) {
        if (!ExtractFloats(text, defaultRotation.data(), 4))
            throw std::runtime_error("Incomplete default rotation in atlas configuration file.");
    } else if (Is(name, "default-colormap")) {
        defaultColormap = text;
    } else if (Is(name, "default-ontology-display-level")) {
        if (text.empty())
            return;
        int level = StringToInt(text.c_str());
        if (level < 0)
            throw std::runtime_error("Default ontology level out of range.");
        defaultOntologyDisplayLevel = level;
    }
}

void AtlasConfigReader::CheckSpace()
{
    for (int axis = 0; axis < 3; ++axis) {
        if (space.tissueSize[axis] <= 0 || space.viewSize[axis] <= 0 || !(space.tissuePixelSpacing[axis] > 0)
            || !(space.viewPixelSpacing[axis] > 0))
            throw std::runtime_error("Atlas configuration file is incomplete.");
        // NaN counts as unset too, so no space keeps a meaningless resolution.
        if (!(space.meshResolution[axis] > 0))
            space.meshResolution[axis] = space.tissuePixelSpacing[axis];
    }
}

void AtlasConfigReader::CharacterData(const char* data, int length)
{
    text.append(data, length);
}

bool AtlasConfigReader::ReadMatrix(float out[16])
{
    return ExtractFloats(text, out, 16);
}

void AtlasConfigReader::ResetUrls()
{
    ProjectUrls next;
    next.atlasImageViewer = std::move(urls.atlasImageViewer);
    next.multiExperimentViewer = std::move(urls.multiExperimentViewer);
    urls = std::move(next);
}
