/*
 * Fills the reader's fields from a series document. StoreValue gets a parent element's name and an
 * element name. The parent picks the series, gene or image handler, and the element name picks the
 * field. Series and gene values go into fields of the reader, and image values go into
 * currentImage. Elements under any other parent, and names that no handler lists, are dropped.
 */
#include "atlas/DevMouseMetaReader.h"

DevMouseMetaReader::DevMouseMetaReader(const char* utf8Path)
    : MouseMetaReader("image")
{
    // Parsing runs inside the constructor, so a reader that exists has already read the whole
    // file.
    ReadFile(utf8Path);
}

DevMouseMetaReader::DevMouseMetaReader(const char* data, int length)
    : MouseMetaReader("image")
{
    Parse(data, length);
}

DevMouseMetaReader::~DevMouseMetaReader() = default;

void DevMouseMetaReader::StoreValue(std::string_view parent, std::string_view element)
{
    // Two parents share the gene handler, so when a document holds both, geneName and geneSymbol
    // keep the value met last.
    if (parent == "image-series")
        StoreSeriesValue(element);
    else if (parent == "gene" || parent == "primary-injection-structure")
        StoreGeneValue(element);
    else if (parent == "image")
        StoreImageValue(element);
}

void DevMouseMetaReader::StoreSeriesValue(std::string_view name)
{
    // Each field is plainly overwritten, so a repeated element, or both spellings of the reference
    // space, leaves the last value read.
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
        ParseMatrix(trv);
    else if (name == "tvr")
        ParseMatrix(tvr);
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
    // A function-local static table of member pointers, built on the first call and shared by
    // every image. A true result from StoreImageInteger ends the lookup before the string checks
    // below.
    static const ImageInteger integers[] = {
        {"section-index", &SectionImage::number},
        {"id", &SectionImage::id},
        {"height", &SectionImage::height},
        {"width", &SectionImage::width},
        {"left", &SectionImage::x},
        {"top", &SectionImage::y},
        {"parentimagewidth", &SectionImage::imageWidth},
        {"parentimageheight", &SectionImage::imageHeight},
        {"z-value", &SectionImage::z},
    };
    if (StoreImageInteger(name, integers))
        return;
    // Both the expression and projection image paths fill expressionPath, and the later one wins.
    if (name == "tsv")
        ParseMatrix(currentImage.tsv);
    else if (name == "tvs")
        ParseMatrix(currentImage.tvs);
    else if (name == "expression-imagepath" || name == "projection-imagepath")
        currentImage.expressionPath = value;
    else if (name == "imagepath")
        currentImage.path = value;
}
