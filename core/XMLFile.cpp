#include "core/XMLFile.h"

#include <array>

bool ParseXmlFile(XMLParser& parser, FILE* file)
{
    std::array<char, 4096> chunk;
    bool final = false;
    while (!final) {
        std::size_t length = std::fread(chunk.data(), 1, chunk.size(), file);
        final = length < chunk.size();
        bool parsed = parser.Parse(chunk.data(), static_cast<int>(length), final);
        if (!parsed || std::ferror(file))
            return false;
    }
    return true;
}
