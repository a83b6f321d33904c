#include "atlas/DevMouseMetaReader.h"

DevMouseMetaReader::DevMouseMetaReader(const char* utf8Path)
{
    ReadFile(utf8Path);
}

DevMouseMetaReader::DevMouseMetaReader(const char* data, int length)
{
    Parse(data, length);
}

DevMouseMetaReader::~DevMouseMetaReader() = default;

void DevMouseMetaReader::StartElement(const char* name, const char** attributes)
{
    MouseMetaReader::StartElement(name, attributes);
    if (std::string_view(name) == "image")
        ResetImage();
}

void DevMouseMetaReader::EndElement(const char* name)
{
    MouseMetaReader::EndElement(name);
    const char* parentName = ElementAt(0);
    if (!parentName)
        return;
    std::string_view parent(parentName);
    std::string_view element(name);
    if (parent == "image-series")
        StoreSeriesValue(element);
    else if (parent == "gene" || parent == "primary-injection-structure")
        StoreGeneValue(element);
    else if (parent == "image")
        StoreImageValue(element);
    if (element == "image")
        sections.push_back(currentImage);
}

void DevMouseMetaReader::StoreSeriesValue(std::string_view name)
{
    if (name == "id")
        imageSeriesId = ValueAsId();
    else if (name == "atlas-id")
        atlasId = ValueAsId();
    else if (name == "age")
        age = value;
    else if (name == "reference-space" || name == "reference-space-age")
        referenceSpace = value;
    else if (name == "project-code")
        projectCode = value;
    else if (name == "trv")
        ParseMatrix(trv.data(), static_cast<int>(trv.size()));
    else if (name == "tvr")
        ParseMatrix(tvr.data(), static_cast<int>(tvr.size()));
    else if (name == "plane-of-section")
        StorePlane();
    else if (name == "default-image-intensity-range")
        defaultImageIntensityRange = value;
    else if (name == "transgenic-line")
        transgenicLine = value;
    else if (name == "strain")
        strain = value;
    else if (name == "sleep-state")
        sleepState = value;
    else if (name == "sex")
        sex = value;
    else if (name == "correlation-search-available")
        correlationSearchAvailable = ValueIsTrue();
    else if (name == "experiment-info-url")
        experimentInfoUrl = value;
}

void DevMouseMetaReader::StoreGeneValue(std::string_view name)
{
    if (name == "name")
        geneName = value;
    else if (name == "gene-symbol" || name == "abbreviation")
        geneSymbol = value;
    else if (name == "entrez-id")
        StoreOptionalId(&entrezId);
}

void DevMouseMetaReader::StoreImageValue(std::string_view name)
{
    SectionImage& image = currentImage;
    if (name == "tsv")
        ParseMatrix(image.tsv.data(), static_cast<int>(image.tsv.size()));
    else if (name == "tvs")
        ParseMatrix(image.tvs.data(), static_cast<int>(image.tvs.size()));
    else if (name == "expression-imagepath" || name == "projection-imagepath")
        image.expressionPath = value;
    else if (name == "imagepath")
        image.path = value;
    else if (name == "section-index")
        image.number = ValueAsInteger();
    else if (name == "id")
        image.id = ValueAsInteger();
    else if (name == "height")
        image.height = ValueAsInteger();
    else if (name == "width")
        image.width = ValueAsInteger();
    else if (name == "left")
        image.x = ValueAsInteger();
    else if (name == "top")
        image.y = ValueAsInteger();
    else if (name == "parentimagewidth")
        image.imageWidth = ValueAsInteger();
    else if (name == "parentimageheight")
        image.imageHeight = ValueAsInteger();
    else if (name == "z-value")
        image.z = ValueAsInteger();
}
