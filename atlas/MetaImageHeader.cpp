/*
 * Parses MetaImage header text line by line. Each line is split into whitespace-separated words,
 * and ReadLine fills the header from the four known keys; a later line for a key overwrites an
 * earlier one. Numbers are read strictly with from_chars. Dimensions, spacings and the element
 * type are validated as soon as they are read.
 */
#include "atlas/MetaImageHeader.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

std::vector<std::string> SplitWords(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream stream(line);
    // Whitespace is classified in the C locale, whatever locale the process has set.
    stream.imbue(std::locale::classic());
    std::string word;
    while (stream >> word)
        words.push_back(word);
    return words;
}

template <class Number>
Number ParseNumber(const std::vector<std::string>& words, std::size_t index)
{
    Number value{};
    if (index >= words.size())
        return value;
    const std::string& word = words[index];
    auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    // A word that is only partly numeric counts as 0 rather than as its leading number. "2.5mm"
    // gives 0, and so does "-1" for an unsigned type.
    if (result.ec != std::errc() || result.ptr != word.data() + word.size())
        return Number{};
    return value;
}

unsigned ElementSize(const std::string& type)
{
    if (type == "MET_UCHAR")
        return 1;
    // Signed and unsigned types of one width give the same size, so only the width reaches the
    // caller.
    if (type == "MET_USHORT" || type == "MET_SHORT")
        return 2;
    if (type == "MET_FLOAT" || type == "MET_INT" || type == "MET_UINT")
        return 4;
    throw std::runtime_error("Unsupported pixel type");
}

void ReadLine(const std::vector<std::string>& words, MetaImageHeader* header)
{
    if (words.size() < 2 || words[1] != "=")
        return;
    const std::string& key = words[0];
    if (key == "DimSize") {
        // All three axes must be present: "DimSize = 10 20" leaves the third at 0 and throws.
        for (int axis = 0; axis < 3; ++axis) {
            header->dimensions[axis] = ParseNumber<unsigned>(words, 2 + axis);
            if (header->dimensions[axis] == 0)
                throw std::runtime_error("Invalid image dimension");
        }
    } else if (key == "ElementSpacing") {
        for (int axis = 0; axis < 3; ++axis) {
            header->spacing[axis] = ParseNumber<float>(words, 2 + axis);
            // Negative spacings pass. Words out of float range fail in from_chars, count as 0 and
            // throw, as does a literal "inf".
            if (header->spacing[axis] == 0.0f || !std::isfinite(header->spacing[axis]))
                throw std::runtime_error("Invalid pixel spacing");
        }
    } else if (key == "ElementType") {
        header->elementSize = ElementSize(words.size() > 2 ? words[2] : std::string());
    } else if (key == "ElementDataFile") {
        header->dataFile = words.size() > 2 ? words[2] : std::string();
    }
}

}

MetaImageHeader ParseMetaImageHeader(const char* text)
{
    MetaImageHeader header;
    // A null text is read as empty and ends in the missing-pixel-type error.
    std::istringstream lines(text ? text : "");
    std::string line;
    while (std::getline(lines, line))
        ReadLine(SplitWords(line), &header);
    if (header.elementSize == 0)
        throw std::runtime_error("Pixel type not found in mhd header file");
    return header;
}
