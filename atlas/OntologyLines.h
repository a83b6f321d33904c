#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

// The text of an ontology file, split into lines: a byte-order mark at the
// start is dropped, a carriage return before the line feed belongs to the
// line end, and empty data lines are left out.
struct OntologyLines
{
    // The first line when the file has a header; empty otherwise.
    std::string header;
    std::vector<std::string> dataLines;
};

// Structure indices are 16 bits wide and index 0 is the No Annotation record.
constexpr std::size_t kMaxOntologyDataLines = 65535;

// Throws std::runtime_error with the user's sentence when the file does not
// open, its first line is missing or empty, reading fails, or it holds more
// than kMaxOntologyDataLines data lines.
OntologyLines ReadOntologyLines(const char* path, bool hasHeader);

// An error whose sentence names the ontology file in place of "%1%".
std::runtime_error OntologyFileError(const char* sentence, const std::string& path);
