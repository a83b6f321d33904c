/*
 * Reads a data set's XML into the fields of MouseMetaReader. StoreValue sends each value to the
 * data set, gene, product, alignment or section image handler according to its parent element. A
 * section image's integers, paths and alignment go into currentImage. EndSection then drops a
 * failed section, or sets its z from its section number before passing it to the base class.
 * Parsing happens in the constructor, so a constructed reader already holds everything it read.
 */
#include "atlas/AdultMouseMetaReader.h"

#include <cmath>
#include <limits>

namespace {

// Sections of this kind of series lie 25 units apart along the cutting axis.
const double kSectionSpacing = 25.0;

// Multiplies by the spacing and truncates toward zero, for example section 3 gives 75 and section
// 10 gives 250. Results outside int saturate at its limits.
int SectionPosition(int number)
{
    double position = std::trunc(number * kSectionSpacing);
    // The range is checked in double before the cast, because converting an out-of-range double to
    // int is undefined.
    if (position > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (position < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(position);
}

}

AdultMouseMetaReader::AdultMouseMetaReader(const char* data, int length)
    : MouseMetaReader("section-image")
{
    Parse(data, length);
}

AdultMouseMetaReader::~AdultMouseMetaReader() = default;

void AdultMouseMetaReader::StoreValue(std::string_view parent, std::string_view element)
{
    if (parent == "section-data-set") {
        StoreDataSetValue(element);
    } else if (parent == "alignment3d") {
        // The 3-D alignment matrices belong to the data set as a whole; other elements under
        // alignment3d are ignored.
        if (element == "trv")
            ParseMatrix(trv);
        else if (element == "tvr")
            ParseMatrix(tvr);
    } else if (parent == "product") {
        if (element == "id")
            projectCode = value;
    } else if (parent == "gene") {
        StoreGeneValue(element);
    } else if (parent == "alignment2d") {
        // The record is cleared only where a "section-image" starts, so the
        // alignment belongs to the section image that encloses it.
        if (element == "tsv")
            ParseMatrix(currentImage.tsv);
        else if (element == "tvs")
            ParseMatrix(currentImage.tvs);
    } else if (parent == "section-image") {
        StoreImageValue(element);
    }
}

void AdultMouseMetaReader::StoreDataSetValue(std::string_view name)
{
    if (name == "id")
        imageSeriesId = ValueAsId();
    else if (name == "age")
        age = value;
    else if (name == "reference-space" || name == "reference-space-age")
        referenceSpace = value;
    else if (name == "plane-of-section" || name == "plane_of_section")
        StorePlane();
}

void AdultMouseMetaReader::StoreGeneValue(std::string_view name)
{
    if (name == "name")
        geneName = value;
    else if (name == "acronym")
        geneSymbol = value;
    else if (name == "entrez-id")
        StoreOptionalId(&entrezId);
}

void AdultMouseMetaReader::StoreImageValue(std::string_view name)
{
    // Maps element names to the SectionImage integer members that StoreImageInteger fills.
    static const ImageInteger integers[] = {
        {"section-number", &SectionImage::number},
        {"id", &SectionImage::id},
        {"height", &SectionImage::height},
        {"width", &SectionImage::width},
        {"x", &SectionImage::x},
        {"y", &SectionImage::y},
        {"image-width", &SectionImage::imageWidth},
        {"image-height", &SectionImage::imageHeight},
    };
    // Names found in the table are done; only the paths and the failed flag remain.
    if (StoreImageInteger(name, integers))
        return;
    if (name == "expression-path")
        currentImage.expressionPath = value;
    else if (name == "path")
        currentImage.path = value;
    else if (name == "failed")
        failed = ValueIsTrue();
}

void AdultMouseMetaReader::EndSection()
{
    if (failed)
        return;
    // z comes from the section number alone, so it is set here, after every value of the section
    // has been read.
    currentImage.z = SectionPosition(currentImage.number);
    MouseMetaReader::EndSection();
}
