#include "atlas/SampleTable.h"

#include "core/FileHelpers.h"
#include "core/NumberConversions.h"
#include "core/TextLines.h"
#include "core/TextHelpers.h"

#include <boost/format.hpp>

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

// Column positions of the header; -1 when the table has no such column.
struct SampleColumns
{
    int id = -1;
    int structureId = -1;
    int size = -1;
};

// When several names claim one role, the rightmost column wins.
SampleColumns AssignColumns(const std::vector<std::string>& names)
{
    SampleColumns columns;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        const std::string& name = names[static_cast<std::size_t>(i)];
        if (name == "structure_id")
            columns.structureId = i;
        else if (name == "data_set_id" || name == "well_id")
            columns.id = i;
        else if (name == "size" || name == "injection_size")
            columns.size = i;
    }
    return columns;
}

// The field of a column when the row reaches it and it holds text.
const std::string* FieldOf(const std::vector<std::string>& fields, int column)
{
    if (column < 0 || column >= static_cast<int>(fields.size()))
        return nullptr;
    const std::string& field = fields[static_cast<std::size_t>(column)];
    return field.empty() ? nullptr : &field;
}

int ParseKey(const std::vector<std::string>& fields, int column)
{
    const std::string* field = FieldOf(fields, column);
    // Ids are 32-bit keys however they were written ("-1" is 4294967295).
    return field ? static_cast<int>(ParseUnsigned(*field)) : 0;
}

// Positions are stored in hundredths. A missing or negative coordinate, and
// one that is no finite number, leave the row without a usable position.
bool ParseCoordinate(const std::string& field, float* coordinate)
{
    if (field.empty())
        return false;
    double value = StringToDouble(field.c_str());
    if (value < 0)
        return false;
    *coordinate = static_cast<float>(value / 100);
    return std::isfinite(*coordinate);
}

SamplePoint ParseRow(const std::vector<std::string>& fields, const SampleColumns& columns, int index)
{
    std::size_t n = fields.size();
    SamplePoint point;
    if (n < 4)
        return point;
    int id = ParseKey(fields, columns.id);
    int structureId = ParseKey(fields, columns.structureId);
    const std::string* size = FieldOf(fields, columns.size);
    float position[3];
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (!ParseCoordinate(fields[n - 3 + axis], &position[axis]))
            return point;
    }
    point.x = position[0];
    point.y = position[1];
    point.z = position[2];
    point.index = index;
    point.id = id;
    point.structureId = structureId;
    point.size = size ? static_cast<float>(StringToDouble(size->c_str())) : 0.0f;
    return point;
}

}

void ReadSampleTable(const char* path, std::vector<SamplePoint>* points)
{
    std::fstream stream;
    OpenFileStream(stream, path, std::ios::in);
    if (!stream.is_open() || stream.fail())
        throw std::runtime_error((boost::format("Error while opening file: %1%") % path).str());

    std::string line;
    if (!ReadTextLine(stream, line))
        return;
    std::vector<std::string> fields;
    SplitString(line, &fields, ',');
    SampleColumns columns = AssignColumns(fields);

    while (ReadTextLine(stream, line)) {
        SplitString(line, &fields, ',');
        points->push_back(ParseRow(fields, columns, static_cast<int>(points->size())));
    }
    if (stream.bad())
        throw std::runtime_error("Error while reading file.");
}
