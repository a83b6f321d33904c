/*
 * Reads an ontology file into its header and data lines, and builds the errors that name the file.
 * The first line is read on its own: it loses a UTF-8 byte-order mark and then becomes either the
 * header or the first data line. Later lines are read to the end, with empty lines skipped and the
 * count capped at kMaxOntologyDataLines.
 */
#include "atlas/OntologyLines.h"

#include "core/FileHelpers.h"
#include "core/TextLines.h"

#include <boost/format.hpp>

#include <fstream>
#include <stdexcept>
#include <utility>

std::runtime_error OntologyFileError(const char* sentence, const std::string& path)
{
    // The sentence serves as a boost::format string with one %1% placeholder, and the path is its
    // only argument.
    return std::runtime_error((boost::format(sentence) % path).str());
}

OntologyLines ReadOntologyLines(const char* utf8Path, bool hasHeader)
{
    // A null path becomes an empty string, so the error sentence can still be built.
    std::string path = utf8Path ? utf8Path : "";
    std::fstream stream;
    OpenFileStream(stream, path.c_str(), std::ios::in | std::ios::binary);
    if (!stream.is_open() || stream.fail())
        throw OntologyFileError("Could not open ontology file: %1%", path);

    // Without a first line there would be no record at all, not even the No
    // Annotation record that lookups fall back on.
    std::string first;
    if (!ReadTextLine(stream, first))
        throw OntologyFileError("Could not read ontology file: %1%", path);
    // Only the first line can carry the byte-order mark, and on a line shorter than three bytes
    // the comparison simply does not match.
    if (first.compare(0, 3, "\xef\xbb\xbf") == 0)
        first.erase(0, 3);
    if (first.empty())
        throw OntologyFileError("Could not read ontology file: %1%", path);

    OntologyLines lines;
    if (hasHeader)
        lines.header = std::move(first);
    else
        lines.dataLines.push_back(std::move(first));

    std::string line;
    while (ReadTextLine(stream, line)) {
        if (line.empty())
            continue;
        // The check runs before each push, so a header line is never counted and the data line
        // after the 65535th one throws.
        if (lines.dataLines.size() == kMaxOntologyDataLines)
            throw OntologyFileError("Ontology file has more than 65535 structures: %1%", path);
        lines.dataLines.push_back(line);
    }
    // Reaching the end of the file sets failbit, which ends the loop; only badbit marks a real
    // read error.
    if (stream.bad())
        throw OntologyFileError("Could not read ontology file: %1%", path);
    return lines;
}
