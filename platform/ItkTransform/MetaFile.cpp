/*
 * Parses a transform file's "Key = values" lines into a map of trimmed strings and turns values
 * into numbers on request. Read loads the whole file and hands its text to the constructor, which
 * throws on the first malformed line. Text, Numbers and ExpectTransform all look keys up through
 * Text, so a missing key throws the same way in each.
 */
#include "MetaFile.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// Carriage returns count as blanks, so CRLF line endings leave no trace in keys or values.
constexpr std::string_view Blanks = " \t\r";

std::string_view Trim(std::string_view text)
{
    std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

}

MetaFile::MetaFile(std::string_view text)
{
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        // The last line need not end in a newline: when none is found, the rest is taken as the
        // line and the loop ends.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            throw std::runtime_error("A transform file line has no \"=\".");
        std::string key(Trim(line.substr(0, equals)));
        if (key.empty())
            throw std::runtime_error("A transform file line has no key.");
        if (!values.emplace(std::move(key), std::string(Trim(line.substr(equals + 1)))).second)
            throw std::runtime_error("A transform file repeats a key.");
    }
}

MetaFile MetaFile::Read(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // An empty file inserts no characters, which sets the failbit, so it too is refused as
    // unreadable.
    if (!file || !(text << file.rdbuf()))
        throw std::runtime_error("A transform file cannot be read.");
    return MetaFile(text.view());
}

const std::string& MetaFile::Text(const std::string& key) const
{
    auto found = values.find(key);
    if (found == values.end())
        throw std::runtime_error("A transform file lacks a key.");
    return found->second;
}

std::vector<double> MetaFile::Numbers(const std::string& key, std::size_t count) const
{
    std::string_view text = Text(key);
    std::vector<double> numbers;
    while (true) {
        std::size_t first = text.find_first_not_of(Blanks);
        if (first == std::string_view::npos)
            break;
        text.remove_prefix(first);
        double number = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        std::size_t length = static_cast<std::size_t>(end - text.data());
        // "1.5 2" is read as two numbers, while "1.5x" or "nan" is refused: a number must be
        // finite and must end at a blank or at the end of the text.
        if (error != std::errc() || !std::isfinite(number) ||
            (length < text.size() && Blanks.find(text[length]) == std::string_view::npos))
            throw std::runtime_error("A transform file value is not a number.");
        numbers.push_back(number);
        text.remove_prefix(length);
    }
    if (count != 0 && numbers.size() != count)
        throw std::runtime_error("A transform file key has the wrong number of values.");
    return numbers;
}

void MetaFile::ExpectTransform(const std::string& kind) const
{
    if (Text("Transform") != kind)
        throw std::runtime_error("A transform file holds another kind of transform.");
}
