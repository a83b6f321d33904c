/*
 * Writes a Bookmark as an XML element: an opening Bookmark line, one child element for each part
 * in the settings mask, then the closing line. Every line is assembled in an XmlLine and is
 * written and flushed only when End is called. Numbers go through to_chars, so their text does not
 * depend on the stream's locale. Structure sets are listed through the ontology as Structure
 * elements carrying the numeric id and the escaped acronym.
 */
#include "data/Bookmark.h"

#include "atlas/BrainOntology.h"
#include "core/EscapeXml.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Indexed by axis 0 to 2, in the same order as the per-axis arrays of Bookmark.
const char* const kOrientations[3] = {"coronal", "horizontal", "sagittal"};

// As a stream prints a float by default (six significant digits, general
// notation), but in the C locale whatever locale the stream carries.
std::string FormatNumber(float value)
{
    // Thirty-two characters hold any float at six significant digits, for example "-1.17549e-38".
    // to_chars writes no terminator, so result.ptr marks the end.
    char digits[32];
    // Trailing zeros are dropped in general notation, so 40.0f prints as "40" and 0.5f as "0.5".
    auto result = std::to_chars(digits, digits + sizeof digits, static_cast<double>(value),
                                std::chars_format::general, 6);
    return std::string(digits, result.ptr);
}

// The values are separated by single spaces, so a rotation of {0, 0, 0, 1} becomes "0 0 0 1".
std::string FormatNumbers(const float* values, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ' ';
        text += FormatNumber(values[i]);
    }
    return text;
}

// One line of the element, written and flushed as soon as it is complete.
class XmlLine
{
public:
    // start carries the opening angle bracket and the element name, placed after the indent
    // spaces.
    XmlLine(std::ostream& out, int indent, std::string_view start)
        : out(out)
    {
        text.assign(static_cast<std::size_t>(indent), ' ');
        text += start;
    }

    XmlLine& Attribute(const char* name, const std::string& value)
    {
        text += ' ';
        text += name;
        text += "=\"";
        // The value is inserted as given. Callers escape string values with EscapeXmlAttribute,
        // and the float overload passes only digits.
        text += value;
        text += '"';
        return *this;
    }

    XmlLine& Attribute(const char* name, float value) { return Attribute(name, FormatNumber(value)); }

    // Nothing reaches the stream before End, so an XmlLine dropped without End writes nothing.
    void End(std::string_view end)
    {
        text += end;
        text += '\n';
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
    }

private:
    std::ostream& out;
    std::string text;
};

void WriteStructures(std::ostream& out, const BrainOntology* ontology, const StructureMask& mask,
                     const std::string& element, int indent)
{
    // The element is opened and closed even when it lists nothing, as happens with a null
    // ontology.
    XmlLine(out, indent, "<" + element).End(">");
    std::vector<const BrainStructure*> structures;
    if (ontology)
        ontology->ListStructuresInSet(mask, &structures);
    for (const BrainStructure* structure : structures) {
        // The id is cast to a 32-bit unsigned type so that it prints as an unsigned decimal.
        XmlLine(out, indent + 4, "<Structure")
            .Attribute("id", std::to_string(static_cast<std::uint32_t>(structure->databaseId)))
            .Attribute("name", EscapeXmlAttribute(structure->acronym))
            .End("/>");
    }
    XmlLine(out, indent, "</" + element).End(">");
}

void WriteText(std::ostream& out, int indent, const std::string& element, const std::string& text)
{
    // The text goes in unescaped, so callers pass only formatted numbers.
    XmlLine(out, indent, "<" + element + ">" + text).End("</" + element + ">");
}

// The lower bound only above 0, the upper only when it bounds anything.
void WriteThreshold(std::ostream& out, int indent, const char* element, const Bookmark::Range& range)
{
    XmlLine line(out, indent, element);
    // For example, the unset {0, -1} gives a bare element, while {0.5, 2} gives lower="0.5"
    // upper="2".
    if (range[0] > 0.0f)
        line.Attribute("lower", range[0]);
    if (range[1] >= 0.0f)
        line.Attribute("upper", range[1]);
    line.End("/>");
}

}

void Bookmark::WriteXml(std::ostream& out, const BrainOntology* ontology, int indent) const
{
    const int inner = indent + 4;
    XmlLine(out, indent, "<Bookmark").Attribute("name", EscapeXmlAttribute(name)).End(">");
    if (settingsMask & kBookmarkExpressionFilter)
        WriteStructures(out, ontology, expressionFilter, "ExpressionFilter", inner);
    if (settingsMask & kBookmarkAtlasStructures)
        WriteStructures(out, ontology, atlasStructures, "AtlasStructures", inner);
    if (settingsMask & kBookmarkViewAngle) {
        WriteText(out, inner, "Rotation", FormatNumbers(rotation.data(), 4));
        WriteText(out, inner, "Origin", FormatNumbers(origin.data(), 3));
    }
    if (settingsMask & kBookmarkZoom)
        WriteText(out, inner, "Zoom", FormatNumber(zoom));
    if (settingsMask & kBookmarkSections) {
        for (int axis = 0; axis < 3; ++axis) {
            // Only planes that are visible and have a position of 0 or more are written, so hidden
            // planes leave no element.
            if (mprPlaneVisible[axis] && mprPlanePositions[axis] >= 0.0f) {
                XmlLine(out, inner, "<NisslSlice")
                    .Attribute("orientation", kOrientations[axis])
                    .Attribute("location", mprPlanePositions[axis])
                    .End("/>");
            }
        }
    }
    if (settingsMask & kBookmarkClippingPlanes) {
        for (int axis = 0; axis < 3; ++axis) {
            // All three axes are written with both bounds, whatever their values.
            XmlLine(out, inner, "<ClippingPlane")
                .Attribute("orientation", kOrientations[axis])
                .Attribute("lower", cuttingPlanes[axis][0])
                .Attribute("upper", cuttingPlanes[axis][1])
                .End("/>");
        }
    }
    if (settingsMask & kBookmarkThresholds) {
        WriteThreshold(out, inner, "<ExpressionLevelThreshold", levelThreshold);
        WriteThreshold(out, inner, "<ExpressionDensityThreshold", densityThreshold);
        XmlLine window(out, inner, "<ExpressionWindow");
        // Only equal bounds give a bare element. The unset {0, -1} differs, so it is written as
        // lower="0" upper="-1".
        if (expressionWindow[0] != expressionWindow[1])
            window.Attribute("lower", expressionWindow[0]).Attribute("upper", expressionWindow[1]);
        window.End("/>");
    }
    XmlLine(out, indent, "</Bookmark").End(">");
}
