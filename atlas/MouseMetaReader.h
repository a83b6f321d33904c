#pragma once

#include "atlas/SectionImage.h"
#include "core/XMLParser.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Turns a section-image metadata document into one flat record of series
// values and the list of its sections. Subclasses know which elements of
// their document kind hold which value; a reader is filled once, by its
// constructor, and its fields are read afterwards.
//
// A 3-D alignment m0..m11 maps (x, y, z) to (m0 x + m1 y + m2 z + m9,
// m3 x + m4 y + m5 z + m10, m6 x + m7 y + m8 z + m11).
class MouseMetaReader : public XMLElementHandlerStack
{
public:
    ~MouseMetaReader() override = 0;
    MouseMetaReader(const MouseMetaReader&) = delete;
    MouseMetaReader& operator=(const MouseMetaReader&) = delete;

    // A start of the section element begins a new, cleared section record.
    void StartElement(const char* name, const char** attributes) override;
    // Stores the element's value by its name and its parent's; the end of a
    // section element that has a parent ends its record.
    void EndElement(const char* name) override;
    void CharacterData(const char* text, int length) override;

    // Throws std::invalid_argument for a null path and std::runtime_error when
    // the file does not open or is not well-formed XML.
    virtual void ReadFile(const char* utf8Path);
    // Reads a whole document held in memory. A document that breaks off is
    // not reported: what was read up to the break is kept.
    virtual void Parse(const char* data, int length);

    std::string projectCode;
    std::string age;
    std::string referenceSpace;
    std::string transgenicLine;
    std::string sleepState;
    std::string strain;
    std::string sex;
    std::string geneName;
    std::string geneSymbol;
    std::string defaultImageIntensityRange;
    std::string experimentInfoUrl;
    int atlasId = 0;
    int imageSeriesId = 0;
    int entrezId = 0;
    std::array<float, 12> trv{};
    std::array<float, 12> tvr{};
    // -1 not given, 0 coronal, 1 sagittal.
    int planeOfSection = -1;
    bool correlationSearchAvailable = true;
    // In document order.
    std::vector<SectionImage> sections;

protected:
    // sectionElement names the element that holds one section image.
    explicit MouseMetaReader(const char* sectionElement);

    // Stores the value of an element that ends inside `parent`, when this
    // kind of document names it.
    virtual void StoreValue(std::string_view parent, std::string_view element) = 0;
    // Adds the current record to the sections.
    virtual void EndSection();
    virtual void ResetImage();
    // Reads the value as `count` comma-separated numbers into `out`. Throws
    // std::runtime_error for another count or a field that is not exactly a
    // number; the fields before a bad one are already stored.
    virtual void ParseMatrix(float* out, int count);
    template <std::size_t Count> void ParseMatrix(std::array<float, Count>& out)
    {
        ParseMatrix(out.data(), static_cast<int>(Count));
    }

    // The value as a leading decimal integer, 0 without digits, held to the
    // range of int.
    int ValueAsInteger() const;
    // An integer field of the section record and the element that holds it.
    struct ImageInteger
    {
        std::string_view element;
        int SectionImage::*field;
    };
    // Stores the value into the current record's field that `element` names
    // in `fields`; false when it names none.
    bool StoreImageInteger(std::string_view element, std::span<const ImageInteger> fields);
    // The value as an unsigned decimal id; throws std::invalid_argument with
    // the value when it is empty or anything follows the number.
    int ValueAsId() const;
    // Like ValueAsId, but an empty value leaves `target` unchanged.
    void StoreOptionalId(int* target) const;
    bool ValueIsTrue() const;
    // "sagittal" and "coronal" set the plane; other values leave it.
    void StorePlane();

    // The character data since the last element start: at the end of a leaf
    // element exactly its text, untrimmed.
    std::string value;
    SectionImage currentImage;
    bool failed = false;

private:
    const char* sectionElement;
    XMLParser parser;
};
