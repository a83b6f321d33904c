/*
 * Opens the file at a path and streams it through an XMLParser in fixed chunks. Each failure
 * becomes an exception carrying the caller's own message.
 */
#include "core/XMLFile.h"

#include "core/FileHelpers.h"

#include <array>
#include <memory>
#include <stdexcept>

bool ParseXmlFile(XMLParser& parser, FILE* file)
{
    std::array<char, 4096> chunk;
    bool final = false;
    while (!final) {
        std::size_t length = std::fread(chunk.data(), 1, chunk.size(), file);
        // A short read marks the last chunk, so a file of exactly 4096 bytes ends with a
        // zero-length final chunk.
        final = length < chunk.size();
        bool parsed = parser.Parse(chunk.data(), static_cast<int>(length), final);
        if (!parsed || std::ferror(file))
            return false;
    }
    return true;
}

void ReadXmlFile(const char* path, XMLElementHandler* handler, const XmlFileErrors& errors)
{
    if (!path)
        throw std::invalid_argument(errors.missingPath);
    std::unique_ptr<FILE, int (*)(FILE*)> file(OpenCFile(path, "r"), &std::fclose);
    if (!file)
        throw std::runtime_error(errors.cannotOpen);
    XMLParser parser(handler);
    if (!ParseXmlFile(parser, file.get()))
        throw std::runtime_error(errors.notWellFormed);
}
