/*
 * Maps the columns of an ontology file to the fields of a structure record. FromHeader finds each
 * known column name in a comma-split header line, and Fixed gives the positions used by files
 * without a header. Fill then turns the fields of one line into a BrainStructure. Most numbers are
 * read leniently through LeadingInteger and cut to the width of the record's field, while the
 * database id goes through ParseUnsigned.
 */
#include "atlas/OntologyColumns.h"

#include "core/TextHelpers.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace {

// The leading decimal integer as atoi reads it: blanks and a sign may come
// first, reading stops at the first non-digit, and no digits give 0. Wraps
// modulo 2^64; every caller keeps only the low bits.
std::int64_t LeadingInteger(const std::string& text)
{
    // Skips blanks as isspace does in the C locale: space, and the characters from tab through
    // carriage return.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // The value is accumulated unsigned, so an overlong number wraps instead of overflowing a
    // signed type.
    std::uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
    // Negation is done in unsigned arithmetic and then cast back, so "-5" gives 2^64 - 5, which
    // reads as -5 and which Fill's cast to 16 bits turns into 65531.
    return static_cast<std::int64_t>(negative ? 0 - value : value);
}

}

OntologyColumns OntologyColumns::FromHeader(const std::string& header)
{
    std::vector<std::string> names;
    SplitString(header, &names, ',');
    OntologyColumns columns;
    // Each recognised name points at the member it sets, and a split field must equal the name
    // exactly to match.
    const std::pair<const char*, std::optional<std::size_t>*> known[] = {
        {"id", &columns.id},
        {"name", &columns.name},
        {"abbreviation", &columns.abbreviation},
        {"parent", &columns.parent},
        {"red", &columns.red},
        {"green", &columns.green},
        {"blue", &columns.blue},
        {"database_id", &columns.databaseId},
        {"order", &columns.order},
        {"level", &columns.level},
        {"mesh_name", &columns.meshName},
    };
    for (std::size_t position = 0; position < names.size(); ++position) {
        for (const auto& [name, column] : known) {
            if (names[position] == name)
                *column = position;
        }
    }
    if (!columns.id || !columns.abbreviation || !columns.parent)
        throw std::runtime_error("Ontology file is missing required fields.");
    // Every data line must have as many fields as the header, even when its trailing columns are
    // not recognised.
    columns.requiredFieldCount = names.size();
    return columns;
}

OntologyColumns OntologyColumns::Fixed()
{
    OntologyColumns columns;
    // A file without a header has no mesh name column, so Fill derives the mesh name from the
    // acronym.
    columns.name = 0;
    columns.abbreviation = 1;
    columns.parent = 2;
    columns.red = 3;
    columns.green = 4;
    columns.blue = 5;
    columns.id = 6;
    columns.databaseId = 7;
    columns.order = 8;
    columns.level = 9;
    // The ten fixed columns sit at positions 0 through 9.
    columns.requiredFieldCount = 10;
    return columns;
}

void OntologyColumns::Fill(const std::vector<std::string>& fields, BrainStructure* record) const
{
    // The id is cut to 16 bits, so "65537" gives annotation id 1.
    record->annotationId = static_cast<std::uint16_t>(LeadingInteger(fields[*id]));
    if (name)
        record->name = fields[*name];
    record->acronym = fields[*abbreviation];
    if (red)
        record->red = static_cast<std::uint8_t>(LeadingInteger(fields[*red]));
    if (green)
        record->green = static_cast<std::uint8_t>(LeadingInteger(fields[*green]));
    if (blue)
        record->blue = static_cast<std::uint8_t>(LeadingInteger(fields[*blue]));
    // The parsed value keeps only its low 32 bits and is then read as signed, so 4294967295
    // becomes -1.
    if (databaseId)
        record->databaseId = static_cast<std::int32_t>(static_cast<std::uint32_t>(ParseUnsigned(fields[*databaseId])));
    if (order)
        record->order = static_cast<int>(LeadingInteger(fields[*order]));
    if (level)
        record->level = static_cast<int>(LeadingInteger(fields[*level]));
    if (meshName) {
        record->meshName = fields[*meshName];
    } else {
        // Each slash becomes an underscore, so acronym "A/B" gives mesh name "A_B".
        record->meshName = record->acronym;
        std::replace(record->meshName.begin(), record->meshName.end(), '/', '_');
    }
}
