#pragma once

#include "atlas/SectionImage.h"
#include "core/XMLParser.h"

#include <array>
#include <string>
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

    void StartElement(const char* name, const char** attributes) override;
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
    MouseMetaReader();

    virtual void ResetImage();
    // Reads the value as `count` comma-separated numbers into `out`. Throws
    // std::runtime_error for another count or a field that is not exactly a
    // number; the fields before a bad one are already stored.
    virtual void ParseMatrix(float* out, int count);

    // The value as a leading decimal integer, 0 without digits, held to the
    // range of int.
    int ValueAsInteger() const;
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
    XMLParser parser;
};
