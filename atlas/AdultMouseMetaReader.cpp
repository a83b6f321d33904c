#include "atlas/AdultMouseMetaReader.h"

#include <cmath>
#include <limits>

namespace {

// Sections of this kind of series lie 25 units apart along the cutting axis.
const double kSectionSpacing = 25.0;

int SectionPosition(int number)
{
    double position = std::trunc(number * kSectionSpacing);
    if (position > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (position < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(position);
}

}

AdultMouseMetaReader::AdultMouseMetaReader(const char* data, int length)
{
    Parse(data, length);
}

AdultMouseMetaReader::~AdultMouseMetaReader() = default;

void AdultMouseMetaReader::StartElement(const char* name, const char** attributes)
{
    MouseMetaReader::StartElement(name, attributes);
    if (std::string_view(name) == "section-image")
        ResetImage();
}

void AdultMouseMetaReader::EndElement(const char* name)
{
    MouseMetaReader::EndElement(name);
    const char* parentName = ElementAt(0);
    if (!parentName)
        return;
    std::string_view parent(parentName);
    std::string_view element(name);
    if (parent == "section-data-set") {
        StoreDataSetValue(element);
    } else if (parent == "alignment3d") {
        if (element == "trv")
            ParseMatrix(trv.data(), static_cast<int>(trv.size()));
        else if (element == "tvr")
            ParseMatrix(tvr.data(), static_cast<int>(tvr.size()));
    } else if (parent == "product") {
        if (element == "id")
            projectCode = value;
    } else if (parent == "gene") {
        StoreGeneValue(element);
    } else if (parent == "alignment2d") {
        // The record is cleared only where a "section-image" starts, so the
        // alignment belongs to the section image that encloses it.
        if (element == "tsv")
            ParseMatrix(currentImage.tsv.data(), static_cast<int>(currentImage.tsv.size()));
        else if (element == "tvs")
            ParseMatrix(currentImage.tvs.data(), static_cast<int>(currentImage.tvs.size()));
    } else if (parent == "section-image") {
        StoreImageValue(element);
    }
    if (element == "section-image")
        AppendSection();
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
    SectionImage& image = currentImage;
    if (name == "expression-path")
        image.expressionPath = value;
    else if (name == "path")
        image.path = value;
    else if (name == "failed")
        failed = ValueIsTrue();
    else if (name == "section-number")
        image.number = ValueAsInteger();
    else if (name == "id")
        image.id = ValueAsInteger();
    else if (name == "height")
        image.height = ValueAsInteger();
    else if (name == "width")
        image.width = ValueAsInteger();
    else if (name == "x")
        image.x = ValueAsInteger();
    else if (name == "y")
        image.y = ValueAsInteger();
    else if (name == "image-width")
        image.imageWidth = ValueAsInteger();
    else if (name == "image-height")
        image.imageHeight = ValueAsInteger();
}

void AdultMouseMetaReader::AppendSection()
{
    if (failed)
        return;
    currentImage.z = SectionPosition(currentImage.number);
    sections.push_back(currentImage);
}
