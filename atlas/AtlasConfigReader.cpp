/*
 * Parses an atlas configuration XML file as the parser streams it, through StartElement,
 * CharacterData and EndElement. The reader tracks the open section (view volume, tissue volume or
 * URL set), the text since the latest start tag, and the space or URL set being built. Start tags
 * read attributes and switch sections. End tags turn the collected text into matrices, rotations,
 * levels or URLs, and closing "space" or "urls" appends the finished description or set. Hosts
 * defined by key persist across URL sets, and the constructor rejects a file that ends without an
 * atlas id, a name or a space.
 */
#include "atlas/AtlasConfigReader.h"

#include "atlas/UrlTemplate.h"
#include "core/NumberConversions.h"
#include "core/XMLAttributes.h"
#include "core/XMLFile.h"

#include <cmath>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace {

// The user-facing messages for a missing path, a file that cannot be opened and a parse error,
// handed to ReadXmlFile.
constexpr XmlFileErrors kFileErrors = {
    "Atlas configuration file path not specified.",
    "Atlas configuration file could not be opened.",
    "Error parsing atlas configuration file.",
};

// Bounds for every pixel spacing checked in ReadPixelSpacing: 0.025 passes, while 1e-7 or 2e6
// throws.
constexpr float MinimumPixelSpacing = 1e-6f;
constexpr float MaximumPixelSpacing = 1e6f;

// 0, 1 or 2 for the three names of the axes, -1 for any other name.
int AxisOf(const char* name, const char* first, const char* second, const char* third)
{
    // An unknown name such as "w" gives -1, so callers skip that attribute.
    if (XmlMatches(name, first))
        return 0;
    if (XmlMatches(name, second))
        return 1;
    if (XmlMatches(name, third))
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
    // Attributes other than x, y and z are skipped, and axes that are not named keep their
    // previous values.
    for (auto [key, value] : XmlAttributes(attributes)) {
        int axis = PositionAxis(key);
        if (axis >= 0)
            out[axis] = StringToFloat(value);
    }
}

// White-space separated numbers with a decimal point, whatever the locale.
bool ExtractFloats(const std::string& text, float* out, int count)
{
    std::istringstream stream(text);
    // The classic locale reads "0.5" as one half even where the user's locale uses a decimal
    // comma. Any numbers after the first `count` are ignored.
    stream.imbue(std::locale::classic());
    for (int i = 0; i < count; ++i) {
        if (!(stream >> out[i]))
            return false;
    }
    return true;
}

// Maps each URL element name to the ProjectUrls field its text fills. "dataSearch" and
// "geneSearch" both fill geneSearch, so whichever closes later wins.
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
    // The completeness check runs only after the whole file has been read, because the atlas
    // attributes and the spaces arrive in separate elements.
    ReadXmlFile(path, this, kFileErrors);
    if (atlasId == 0 || atlasName.empty() || spaceDescriptions.empty())
        throw std::runtime_error("Atlas configuration file is incomplete.");
}

void AtlasConfigReader::StartElement(const char* name, const char** attributes)
{
    // Text restarts at every start tag, so an end tag sees only the text after the latest start
    // tag.
    text.clear();
    bool taken = true;
    // "atlas" and "atlas-info" are read alike.
    if (XmlMatches(name, "atlas") || XmlMatches(name, "atlas-info")) {
        ReadAtlasAttributes(attributes);
    } else if (XmlMatches(name, "space")) {
        // A new space starts from defaults, except for the MNI transform kept by ResetSpace.
        ResetSpace();
        for (auto [key, value] : XmlAttributes(attributes)) {
            if (XmlMatches(key, "name"))
                space.spaceName = value;
            else if (XmlMatches(key, "id"))
                space.spaceId = StringToInt(value);
        }
    } else if (XmlMatches(name, "view-volume")) {
        section = kViewVolume;
    } else if (XmlMatches(name, "tissue-volume")) {
        section = kTissueVolume;
        // Only the literal "true" inverts; any other value sets false.
        if (const char* invert = XmlAttributes(attributes).Find("invert"))
            space.invert = XmlMatches(invert, "true");
    } else if (XmlMatches(name, "size")) {
        taken = ReadSize(attributes);
    } else if (XmlMatches(name, "pixel-spacing")) {
        taken = ReadPixelSpacing(attributes);
    } else if (XmlMatches(name, "origin")) {
        taken = ReadOrigin(attributes);
    } else if (XmlMatches(name, "offset")) {
        taken = ReadOffset(attributes);
    } else if (XmlMatches(name, "mesh-resolution")) {
        taken = ReadMeshResolutionAttributes(attributes);
    } else if (XmlMatches(name, "plane-mapping")) {
        ReadPlaneMapping(attributes);
    } else if (XmlMatches(name, "urls")) {
        ReadUrlsAttributes(attributes);
    } else if (XmlMatches(name, "host")) {
        // Returns before the key handling below, because ReadHost reads its own key.
        ReadHost(attributes);
        return;
    }
    // Inside a URL set, a key on an element's start tag chooses the host that its end tag's URL is
    // built on. Elements that their reader ignores, such as "size" here, leave the key unchanged.
    if (taken && section == kUrlSet) {
        if (const char* key = XmlAttributes(attributes).Find("key"))
            currentKey = key;
    }
}

void AtlasConfigReader::ReadAtlasAttributes(const char** attributes)
{
    for (auto [name, value] : XmlAttributes(attributes)) {
        if (XmlMatches(name, "name")) {
            atlasName = value;
        } else if (XmlMatches(name, "project")) {
            atlasProject = value;
        } else if (XmlMatches(name, "attribution")) {
            attribution = value;
        } else if (XmlMatches(name, "id")) {
            atlasId = StringToInt(value);
            // An id of 0 means no id, so it is refused here and again by the constructor's check.
            if (atlasId == 0)
                throw std::runtime_error("Atlas ID out of range.");
        } else if (XmlMatches(name, "version")) {
            atlasVersion = StringToInt(value);
            if (atlasVersion < 0)
                throw std::runtime_error("Atlas version out of range.");
        } else if (XmlMatches(name, "min-app-version")) {
            minAppVersion = StringToInt(value);
            if (minAppVersion < 0)
                throw std::runtime_error("Minimum application version out of range.");
        }
    }
}

void AtlasConfigReader::ResetSpace()
{
    // The MNI transform carries over to each later space that sets none of its own; everything
    // else returns to defaults.
    std::array<float, 16> mniTransform = space.mniTransform;
    space = AtlasSpaceDescription();
    space.mniTransform = mniTransform;
}

bool AtlasConfigReader::ReadSize(const char** attributes)
{
    if (section != kViewVolume && section != kTissueVolume)
        return false;
    // The size applies to whichever volume section is open; outside both sections the element is
    // ignored.
    std::array<int, 3>& size = section == kViewVolume ? space.viewSize : space.tissueSize;
    for (auto [key, value] : XmlAttributes(attributes)) {
        // Each value is checked before its name is, so even an attribute that names no axis throws
        // when below 1, e.g. width="0" or foo="0".
        int length = StringToInt(value);
        if (length < 1)
            throw std::runtime_error("Atlas dimension out of range.");
        int axis = SizeAxis(key);
        if (axis >= 0)
            size[axis] = length;
    }
    return true;
}

bool AtlasConfigReader::ReadPixelSpacing(const char** attributes)
{
    if (section != kViewVolume && section != kTissueVolume)
        return false;
    std::array<float, 3>& spacing = section == kViewVolume ? space.viewPixelSpacing : space.tissuePixelSpacing;
    for (auto [key, value] : XmlAttributes(attributes)) {
        float step = StringToFloat(value);
        // NaN and infinity are no spacing either. Nor is a spacing a million
        // times finer or coarser than the atlas's unit: no scanned grid has
        // one, and the scene's extents, steps and scale ticks derived from it
        // lose all precision.
        if (!(step >= MinimumPixelSpacing && step <= MaximumPixelSpacing))
            throw std::runtime_error("Pixel spacing out of range.");
        int axis = SizeAxis(key);
        if (axis >= 0)
            spacing[axis] = step;
    }
    return true;
}

bool AtlasConfigReader::ReadOrigin(const char** attributes)
{
    // Only tissue volumes have an origin, read as whole numbers.
    if (section != kTissueVolume)
        return false;
    for (auto [key, value] : XmlAttributes(attributes)) {
        int axis = PositionAxis(key);
        if (axis >= 0)
            space.tissueOrigin[axis] = StringToInt(value);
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
    // This is the per-axis attribute form. A text form, handled in EndDescriptionElement, sets all
    // three axes at once.
    ReadFloatAxes(attributes, space.meshResolution);
    return true;
}

void AtlasConfigReader::ReadPlaneMapping(const char** attributes)
{
    for (auto [key, value] : XmlAttributes(attributes)) {
        int axis = PositionAxis(key);
        if (axis < 0)
            continue;
        int plane = StringToInt(value);
        // A plane outside 0 to 2 stops reading at that attribute and keeps the axes read before
        // it: x="1" y="5" z="0" sets only x.
        if (plane < 0 || plane > 2)
            return;
        planeMapping[axis] = plane;
    }
}

void AtlasConfigReader::ReadUrlsAttributes(const char** attributes)
{
    for (auto [key, value] : XmlAttributes(attributes)) {
        if (XmlMatches(key, "base"))
            urls.base = value;
        else if (XmlMatches(key, "project"))
            urls.project = value;
    }
    // A set without its own project gets the atlas project as read so far, which is empty unless
    // the atlas element came earlier.
    if (urls.project.empty())
        urls.project = atlasProject;
    section = kUrlSet;
}

void AtlasConfigReader::ReadHost(const char** attributes)
{
    if (section != kUrlSet)
        return;
    // Both the key and the host must be present and non-empty; otherwise the element is ignored.
    const char* key = XmlAttributes(attributes).Find("key");
    const char* host = XmlAttributes(attributes).Find("host");
    // The first definition of a key serves every later URL set.
    if (key && host && *key && *host)
        hosts.emplace(key, host);
}

void AtlasConfigReader::EndElement(const char* name)
{
    // Closing "urls" files the finished set and leaves the URL section; ResetUrls prepares the
    // next set.
    if (XmlMatches(name, "urls")) {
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
    // An element not in the table is ignored, and the current key stays set for the next one.
    for (const auto& [element, field] : kUrlElements) {
        if (XmlMatches(name, element)) {
            urls.*field = MakeUrl();
            // A key applies to one URL only.
            currentKey.clear();
            return;
        }
    }
}

std::string AtlasConfigReader::MakeUrl() const
{
    // Text starting with "%1%/" is a template filled with the set's base; "%1%/" alone is too
    // short and is appended as plain text. Other text is appended to the keyed host, or to the
    // base when no host has the key, so a base B with text "grid" and no key gives B followed by
    // "grid".
    if (text.size() > 4 && text.compare(0, 4, "%1%/") == 0)
        return FillUrlTemplateBase(text, urls.base);
    auto host = hosts.find(currentKey);
    return (host != hosts.end() ? host->second : urls.base) + text;
}

void AtlasConfigReader::EndDescriptionElement(const char* name)
{
    if (XmlMatches(name, "transform") || XmlMatches(name, "mni-transform")) {
        // A transform outside a tissue volume is ignored without error.
        if (section != kTissueVolume)
            return;
        std::array<float, 16>& matrix = XmlMatches(name, "transform") ? space.transform : space.mniTransform;
        if (!ReadMatrix(matrix.data()))
            throw std::runtime_error("Incomplete transform matrix in atlas configuration file.");
    } else if (XmlMatches(name, "compass-transform")) {
        if (!ReadMatrix(compassTransform.data()))
            throw std::runtime_error("Incomplete compass transform matrix in atlas configuration file.");
    } else if (XmlMatches(name, "mesh-resolution")) {
        // Empty text keeps the per-axis values set by the element's attributes.
        if (text.empty())
            return;
        float resolution = StringToFloat(text.c_str());
        // Zero is allowed here; CheckSpace then replaces it with the tissue pixel spacing.
        if (resolution < 0)
            throw std::runtime_error("Mesh resolution out of range.");
        space.meshResolution.fill(resolution);
    } else if (XmlMatches(name, "space")) {
        // A space is appended only after its sizes and spacings pass the check, so a space that
        // fails throws instead of being stored.
        CheckSpace();
        spaceDescriptions.push_back(space);
    } else if (XmlMatches(name, "default-rotation")) {
        // Four numbers x, y, z, w are read; fewer than four throws.
        if (!ExtractFloats(text, defaultRotation.data(), 4))
            throw std::runtime_error("Incomplete default rotation in atlas configuration file.");
    } else if (XmlMatches(name, "default-colormap")) {
        defaultColormap = text;
    } else if (XmlMatches(name, "default-ontology-display-level")) {
        // Empty text keeps the previous level, which starts at 0.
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
        // The negated comparisons make a NaN spacing fail too, alongside sizes and spacings that
        // are zero or negative.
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
    // One element's text may arrive in several pieces, so each piece is appended.
    text.append(data, length);
}

bool AtlasConfigReader::ReadMatrix(float out[16])
{
    return ExtractFloats(text, out, 16);
}

void AtlasConfigReader::ResetUrls()
{
    ProjectUrls next;
    // Only the two viewer URLs survive into the next set; the base, project and other URLs start
    // empty.
    next.atlasImageViewer = std::move(urls.atlasImageViewer);
    next.multiExperimentViewer = std::move(urls.multiExperimentViewer);
    urls = std::move(next);
}
