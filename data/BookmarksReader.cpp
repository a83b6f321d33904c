/*
 * Turns a bookmarks XML file into calls on the adapter as the parser reports start tags, character
 * data and end tags. A bookmark is built up in one reused member between its start and end tags,
 * each recognised child element setting a bit of its settings mask. At its end tag the bookmark
 * goes to the adapter under the innermost open group. Open groups form a stack whose front is the
 * parent for whatever follows. Structure lists collect into a shared mask that is cleared at their
 * start and copied at their end. Text is gathered from the last start tag on, so a value element
 * reads the text it holds.
 */
#include "data/BookmarksReader.h"

#include "atlas/BrainOntology.h"
#include "core/NumberConversions.h"
#include "core/XMLAttributes.h"
#include "core/XMLFile.h"

#include <stdexcept>
#include <vector>

namespace {

// Messages for ReadXmlFile to report a missing file name, a file it cannot open and a parse
// failure.
constexpr XmlFileErrors kErrors = {
    "Bookmark file name not specified.",
    "Bookmarks file could not be opened.",
    "Error parsing bookmarks file.",
};

float ReadNumber(const char* text)
{
    return static_cast<float>(StringToDouble(text));
}

// The axis an orientation names, or `axis` unchanged for any other word.
int AxisOf(const char* orientation, int axis)
{
    // The index found is the axis: 0 coronal, 1 horizontal, 2 sagittal, the slot used in the
    // bookmark's per-axis arrays.
    static const char* const names[3] = {"coronal", "horizontal", "sagittal"};
    for (int i = 0; i < 3; ++i) {
        if (XmlMatches(orientation, names[i]))
            return i;
    }
    return axis;
}

// The text's pieces between single spaces, empty ones included.
std::vector<std::string> SplitAtSpaces(const std::string& text)
{
    // Starts with one empty piece so every character has a piece to go to; "1 2  3" gives "1",
    // "2", "", "3", and empty text gives one empty piece.
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == ' ')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

// The first `count` pieces of the text, when it has that many.
template <std::size_t count> void ReadNumbers(const std::string& text, std::array<float, count>& values)
{
    std::vector<std::string> pieces = SplitAtSpaces(text);
    // Too few pieces leave every value as it was, e.g. a rotation with only three numbers keeps
    // all four old ones; pieces past `count` are ignored.
    if (pieces.size() < count)
        return;
    for (std::size_t i = 0; i < count; ++i)
        values[i] = ReadNumber(pieces[i].c_str());
}

}

BookmarksReader::BookmarksReader(const char* fileName, BookmarksIOAdapter* adapter, const BrainOntology* ontology)
    : groups{nullptr}
    , adapter(adapter)
    , ontology(ontology)
{
    if (!adapter)
        throw std::invalid_argument("A bookmark adapter is required to read bookmarks.");
    // Without an ontology the mask stays default-constructed and AddStructure skips every id.
    if (ontology)
        structures = ontology->CreateStructureMask();
    // Parsing runs here, after the adapter check and the mask set-up that the callbacks rely on,
    // so every callback happens before the constructor returns.
    ReadXmlFile(fileName, this, kErrors);
}

void BookmarksReader::StartElement(const char* name, const char** attributes)
{
    // Text restarts at every start tag, so at an end tag it holds only what came after the last
    // start tag, that is a leaf element's content.
    text.clear();
    if (XmlMatches(name, "BookmarkGroup")) {
        StartGroup(attributes);
    } else if (XmlMatches(name, "Bookmark")) {
        bookmark.Reset(true);
        if (const char* value = XmlAttributes(attributes).Find("name"))
            bookmark.name = value;
    } else if (XmlMatches(name, "Structure")) {
        AddStructure(attributes);
    } else if (XmlMatches(name, "ClippingPlane")) {
        ReadClippingPlane(attributes);
    } else if (XmlMatches(name, "NisslSlice")) {
        ReadNisslSlice(attributes);
    } else if (XmlMatches(name, "ExpressionLevelThreshold")) {
        bookmark.settingsMask |= kBookmarkThresholds;
        // Attributes missing from the tag keep the starting values passed here.
        bookmark.levelThreshold = ReadRange(attributes, {0.0f, -1.0f});
    } else if (XmlMatches(name, "ExpressionDensityThreshold")) {
        bookmark.settingsMask |= kBookmarkThresholds;
        bookmark.densityThreshold = ReadRange(attributes, {0.0f, -1.0f});
    } else if (XmlMatches(name, "ExpressionWindow")) {
        bookmark.settingsMask |= kBookmarkThresholds;
        bookmark.expressionWindow = ReadRange(attributes, {256.0f, -256.0f});
    } else if (XmlMatches(name, "ExpressionFilter") || XmlMatches(name, "AtlasStructures")) {
        // The shared mask is emptied at the start of either list, so the Structure tags inside
        // build only that list.
        for (std::uint64_t& word : structures.words)
            word = 0;
    }
}

void BookmarksReader::EndElement(const char* name)
{
    if (XmlMatches(name, "ExpressionFilter")) {
        bookmark.settingsMask |= kBookmarkExpressionFilter;
        bookmark.expressionFilter = structures;
    } else if (XmlMatches(name, "AtlasStructures")) {
        bookmark.settingsMask |= kBookmarkAtlasStructures;
        bookmark.atlasStructures = structures;
    } else if (XmlMatches(name, "Rotation")) {
        bookmark.settingsMask |= kBookmarkViewAngle;
        // Rotation and Origin both mark the view angle as set, even when the text held too few
        // numbers to change it.
        ReadNumbers(text, bookmark.rotation);
    } else if (XmlMatches(name, "Origin")) {
        bookmark.settingsMask |= kBookmarkViewAngle;
        ReadNumbers(text, bookmark.origin);
    } else if (XmlMatches(name, "Zoom")) {
        bookmark.settingsMask |= kBookmarkZoom;
        bookmark.zoom = ReadNumber(text.c_str());
    } else if (XmlMatches(name, "Bookmark")) {
        // A copy goes to the adapter under the innermost open group, or under the top level's null
        // handle outside any group.
        adapter->AddBookmark(bookmark, groups.front());
    } else if (XmlMatches(name, "BookmarkGroup")) {
        // The top level's entry stays: only a group's end tag pops, after
        // its start tag pushed.
        if (groups.size() > 1)
            groups.pop_front();
    }
}

void BookmarksReader::CharacterData(const char* data, int length)
{
    // The parser may report one element's text in several pieces, so they are appended.
    text.append(data, static_cast<std::size_t>(length));
}

void BookmarksReader::StartGroup(const char** attributes)
{
    XmlAttributes list(attributes);
    const char* name = list.Find("name");
    const char* expanded = list.Find("expanded");
    // A missing or empty name becomes "Bookmark Group"; the group is collapsed unless `expanded`
    // matches "true".
    if (!name || !*name)
        name = "Bookmark Group";
    // The new handle goes to the front, making it the parent until the group's end tag pops it.
    groups.push_front(adapter->AddGroup(name, expanded && XmlMatches(expanded, "true"), groups.front()));
}

void BookmarksReader::AddStructure(const char** attributes)
{
    const char* id = XmlAttributes(attributes).Find("id");
    // An absent id reads as 0, and id 0 or a missing ontology adds nothing.
    int databaseId = id ? StringToInt(id) : 0;
    if (databaseId != 0 && ontology)
        structures |= ontology->FindStructureById(databaseId)->selfMask;
}

void BookmarksReader::ReadClippingPlane(const char** attributes)
{
    // The starting values of -1 mean unset. A plane is taken only with a known orientation and
    // both bounds present and non-negative. For example, orientation="sagittal" lower="10"
    // upper="20" sets cuttingPlanes[2] to {10, 20}. A missing upper leaves the bookmark unchanged.
    int axis = -1;
    Bookmark::Range bounds = {-1.0f, -1.0f};
    for (auto [name, value] : XmlAttributes(attributes)) {
        if (XmlMatches(name, "orientation"))
            axis = AxisOf(value, axis);
        else if (XmlMatches(name, "lower"))
            bounds[0] = ReadNumber(value);
        else if (XmlMatches(name, "upper"))
            bounds[1] = ReadNumber(value);
    }
    if (axis >= 0 && bounds[0] >= 0.0f && bounds[1] >= 0.0f) {
        bookmark.settingsMask |= kBookmarkClippingPlanes;
        bookmark.cuttingPlanes[axis] = bounds;
    }
}

void BookmarksReader::ReadNisslSlice(const char** attributes)
{
    int axis = -1;
    float location = -1.0f;
    for (auto [name, value] : XmlAttributes(attributes)) {
        if (XmlMatches(name, "orientation"))
            axis = AxisOf(value, axis);
        else if (XmlMatches(name, "location"))
            location = ReadNumber(value);
    }
    // Without a known orientation the tag is ignored; with one, the sections bit is set even when
    // the slice is hidden.
    if (axis < 0)
        return;
    bookmark.settingsMask |= kBookmarkSections;
    // A missing or negative location hides that axis's plane and stores -1 as its position.
    bool visible = location >= 0.0f;
    bookmark.mprPlaneVisible[axis] = visible;
    bookmark.mprPlanePositions[axis] = visible ? location : -1.0f;
}

Bookmark::Range BookmarksReader::ReadRange(const char** attributes, Bookmark::Range range)
{
    // Only attributes present overwrite; e.g. lower="5" alone on ExpressionWindow gives {5, -256}.
    XmlAttributes list(attributes);
    if (const char* lower = list.Find("lower"))
        range[0] = ReadNumber(lower);
    if (const char* upper = list.Find("upper"))
        range[1] = ReadNumber(upper);
    return range;
}
