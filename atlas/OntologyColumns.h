#pragma once

#include "atlas/BrainStructure.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Where the recognised columns stand in the lines of an ontology file, and
// how their texts become the fields of a structure record.
class OntologyColumns
{
public:
    // Columns named by a header line; a name given twice counts at its last
    // position. Throws std::runtime_error "Ontology file is missing required
    // fields." without "id", "abbreviation" or "parent".
    static OntologyColumns FromHeader(const std::string& header);
    // The fixed columns of a file without header.
    static OntologyColumns Fixed();

    // Lines with fewer fields cannot be read.
    std::size_t GetRequiredFieldCount() const { return requiredFieldCount; }
    // Sets every field that comes from the file; absent columns leave the
    // record's value, but for the mesh name, which then follows the acronym.
    // Throws std::invalid_argument with the text of a database id that is not
    // a number. `fields` holds at least GetRequiredFieldCount() fields.
    void Fill(const std::vector<std::string>& fields, BrainStructure* record) const;
    const std::string& GetParent(const std::vector<std::string>& fields) const { return fields[*parent]; }

private:
    std::optional<std::size_t> id;
    std::optional<std::size_t> name;
    std::optional<std::size_t> abbreviation;
    std::optional<std::size_t> parent;
    std::optional<std::size_t> red;
    std::optional<std::size_t> green;
    std::optional<std::size_t> blue;
    std::optional<std::size_t> databaseId;
    std::optional<std::size_t> order;
    std::optional<std::size_t> level;
    std::optional<std::size_t> meshName;
    std::size_t requiredFieldCount = 0;
};
