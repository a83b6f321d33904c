/*
 * Reads a Zoomify properties document by handing itself to XMLParser as the element handler and
 * keeping four integer attributes of its IMAGE_PROPERTIES element.
 */
#include "scene/tiles/ZoomifyImageProperties.h"

#include "core/NumberConversions.h"
#include "core/XMLAttributes.h"

#include <stdexcept>
#include <strings.h>

namespace {

// Element and attribute names match without regard to case.
bool SameName(const char* text, const char* expected)
{
    return strcasecmp(text, expected) == 0;
}

}

void ZoomifyImageProperties::Parse(const unsigned char* data, int length)
{
    XMLParser parser(this);
    parser.Parse(reinterpret_cast<const char*>(data), length, true);
}

void ZoomifyImageProperties::StartElement(const char* name, const char** attributes)
{
    if (!SameName(name, "IMAGE_PROPERTIES"))
        throw std::runtime_error("Unexpected data in image properties.");
    // Unknown attributes are skipped, and a repeated attribute keeps its last value.
    for (auto [attribute, value] : XmlAttributes(attributes)) {
        if (SameName(attribute, "WIDTH"))
            width = StringToInt(value);
        else if (SameName(attribute, "HEIGHT"))
            height = StringToInt(value);
        else if (SameName(attribute, "NUMTILES"))
            tileCount = StringToInt(value);
        else if (SameName(attribute, "TILESIZE"))
            tileSize = StringToInt(value);
    }
}
