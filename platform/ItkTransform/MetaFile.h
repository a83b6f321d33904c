#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// A transform file: "Key = values" lines, the values separated by blanks.
// Blank lines and lines starting with '#' say nothing; a key given twice is
// an error, so that no value is silently overridden.
class MetaFile
{
public:
    // Throws std::runtime_error when a line has no '=' or no key, or a key
    // repeats.
    explicit MetaFile(std::string_view text);
    // Reads the whole file first; throws when it cannot be read.
    static MetaFile Read(const char* path);

    // Throws when the key is missing.
    const std::string& Text(const std::string& key) const;
    // The values of a key as numbers, read in the C locale; throws when the
    // key is missing, a value is not a finite number, or there are not
    // `count` of them (any number when `count` is 0).
    std::vector<double> Numbers(const std::string& key, std::size_t count = 0) const;
    // Throws unless the "Transform" key names `kind`.
    void ExpectTransform(const std::string& kind) const;

private:
    std::map<std::string, std::string, std::less<>> values;
};
