/*
 * Implements the shared event handling of the metadata reader. The parser reports element starts,
 * character data and ends. Text accumulates in value, and each end hands it, with the parent's
 * name, to the subclass's StoreValue. Section records are reset at the start of the section
 * element and appended at its end, so the values of the section's children land in currentImage
 * between the two.
 */
#include "atlas/MouseMetaReader.h"

#include "core/FileHelpers.h"
#include "core/NumberConversions.h"
#include "core/TextHelpers.h"
#include "core/XMLFile.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace {

// A matrix field in the C locale, whatever locale the process has set. The
// whole field must be the number: blanks around it do not pass. Infinities
// and NaNs are no alignment either.
std::optional<float> ParseMatrixField(std::string_view field)
{
    const char* begin = field.data();
    const char* end = begin + field.size();
    // from_chars accepts no leading '+', so one is stripped here. A sign straight after it is
    // rejected, so "+1.5" gives 1.5 while "+-2" fails.
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && (*begin == '+' || *begin == '-'))
            return std::nullopt;
    }
    float number = 0;
    auto [stop, error] = std::from_chars(begin, end, number);
    if (error != std::errc() || stop != end || !std::isfinite(number))
        return std::nullopt;
    return number;
}

}

MouseMetaReader::MouseMetaReader(const char* sectionElement)
    : sectionElement(sectionElement)
    , parser(nullptr)
{
}

MouseMetaReader::~MouseMetaReader() = default;

void MouseMetaReader::StartElement(const char* name, const char** attributes)
{
    XMLElementHandlerStack::StartElement(name, attributes);
    // Because value is cleared at every start, a parent's end sees only the text after its last
    // child began.
    value.clear();
    if (std::string_view(name) == sectionElement)
        ResetImage();
}

void MouseMetaReader::EndElement(const char* name)
{
    XMLElementHandlerStack::EndElement(name);
    // The document's root has no parent and holds no value.
    const char* parent = ElementAt(0);
    if (!parent)
        return;
    // The value is stored before EndSection, so a value held by the section element itself still
    // reaches the record that is appended.
    StoreValue(parent, name);
    if (std::string_view(name) == sectionElement)
        EndSection();
}

void MouseMetaReader::CharacterData(const char* text, int length)
{
    if (length > 0)
        value.append(text, static_cast<std::size_t>(length));
}

void MouseMetaReader::ReadFile(const char* utf8Path)
{
    if (!utf8Path)
        throw std::invalid_argument("Metadata file path not specified.");
    // The handler is set again on each read, so the parser reports to this object.
    parser.SetHandler(this);
    CFile file(OpenCFile(utf8Path, "r"));
    if (!file)
        throw std::runtime_error("Metadata file could not be opened.");
    if (!ParseXmlFile(parser, file.get()))
        throw std::runtime_error("Error parsing metadata file.");
}

void MouseMetaReader::Parse(const char* data, int length)
{
    // A null or empty buffer is ignored without error.
    if (!data || length <= 0)
        return;
    parser.SetHandler(this);
    // true marks the buffer as the document's final piece.
    parser.Parse(data, length, true);
}

void MouseMetaReader::EndSection()
{
    sections.push_back(currentImage);
}

void MouseMetaReader::ResetImage()
{
    currentImage = SectionImage();
    failed = false;
}

void MouseMetaReader::ParseMatrix(float* out, int count)
{
    std::vector<std::string> fields;
    SplitString(value, &fields, ',');
    // The count is checked before any field is stored: "1,2" with a count of 3 throws and leaves
    // out untouched.
    if (count < 0 || fields.size() != static_cast<std::size_t>(count))
        throw std::runtime_error("Matrix in metadata is incomplete.");
    for (const std::string& field : fields) {
        std::optional<float> number = ParseMatrixField(field);
        if (!number)
            throw std::runtime_error("Could not interpret matrix in metadata");
        *out++ = *number;
    }
}

int MouseMetaReader::ValueAsInteger() const
{
    return StringToInt(value.c_str());
}

bool MouseMetaReader::StoreImageInteger(std::string_view element, std::span<const ImageInteger> fields)
{
    for (const ImageInteger& integer : fields) {
        if (integer.element == element) {
            // This writes through a pointer to member, and the first entry naming the element
            // wins.
            currentImage.*integer.field = ValueAsInteger();
            return true;
        }
    }
    return false;
}

int MouseMetaReader::ValueAsId() const
{
    return static_cast<int>(ParseUnsigned(value));
}

void MouseMetaReader::StoreOptionalId(int* target) const
{
    if (!value.empty())
        *target = ValueAsId();
}

bool MouseMetaReader::ValueIsTrue() const
{
    return value == "true";
}

void MouseMetaReader::StorePlane()
{
    if (value == "sagittal")
        planeOfSection = 1;
    else if (value == "coronal")
        planeOfSection = 0;
}
