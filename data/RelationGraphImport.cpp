/*
 * Clears the graph, then reads a comma-separated relation file one line at a time. Each line is
 * split into fields, parsed into a RelationLine in either the short or the long form, and added as
 * an edge. The graph is laid out once, after the last line read.
 */
#include "data/RelationGraph.h"

#include "core/FileHelpers.h"
#include "core/NumberConversions.h"
#include "core/TextHelpers.h"
#include "core/UserMessages.h"

#include <boost/format.hpp>

#include <fstream>
#include <stdexcept>
#include <vector>

namespace GeneRelation {

namespace {

constexpr int kRowsBeforeAsking = 5000;

// One accepted line of a relation file. The short form names each gene by
// one label, which serves as both name and symbol.
struct RelationLine
{
    int idA = 0;
    int geneIdA = 0;
    std::string nameA;
    std::string symbolA;
    int idB = 0;
    int geneIdB = 0;
    std::string nameB;
    std::string symbolB;
    float weight = 0.0f;
};

bool ParseRelationLine(const std::vector<std::string>& fields, RelationLine& line)
{
    if (fields.size() < 5)
        return false;
    // Five to eight fields take the short form, which ignores every field past the fifth and
    // leaves both gene ids 0. Nine or more take the long form, in which the symbol comes before
    // the name.
    if (fields.size() < 9) {
        line.idA = StringToInt(fields[0].c_str());
        line.nameA = line.symbolA = fields[1];
        line.idB = StringToInt(fields[2].c_str());
        line.nameB = line.symbolB = fields[3];
        line.weight = static_cast<float>(StringToDouble(fields[4].c_str()));
    } else {
        line.idA = StringToInt(fields[0].c_str());
        line.geneIdA = StringToInt(fields[1].c_str());
        line.symbolA = fields[2];
        line.nameA = fields[3];
        line.idB = StringToInt(fields[4].c_str());
        line.geneIdB = StringToInt(fields[5].c_str());
        line.symbolB = fields[6];
        line.nameB = fields[7];
        line.weight = static_cast<float>(StringToDouble(fields[8].c_str()));
    }
    // A line with an id of 0 on either side is rejected and does not count toward the row limit.
    return line.idA != 0 && line.idB != 0;
}

}

void RelationGraph::ImportFile(const char* path)
{
    Clear();
    std::fstream file;
    OpenFileStream(file, path, std::ios::in | std::ios::binary);
    if (!file)
        throw std::runtime_error((boost::format("Gene relation file could not be opened: %1%") % path).str());

    std::string text;
    std::vector<std::string> fields;
    int accepted = 0;
    while (std::getline(file, text)) {
        // The file is opened in binary mode, so getline keeps the carriage return of a CRLF line
        // end, and it would otherwise end the last field.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        SplitString(text, &fields, ',');
        RelationLine line;
        if (!ParseRelationLine(fields, line))
            continue;
        // The question is asked before the 5001st accepted line is added. A yes lets accepted move
        // past 5000, so it never equals the limit again and the question comes only once.
        if (accepted == kRowsBeforeAsking &&
            !AskYesNo("5000 rows have been imported so far. Do you want to continue?"))
            break;
        ++accepted;
        AddEdge(line.idA, line.geneIdA, line.nameA.c_str(), line.symbolA.c_str(), line.idB, line.geneIdB,
                line.nameB.c_str(), line.symbolB.c_str(), line.weight);
    }
    // This also runs after a no, so the rows already read are still placed.
    Layout();
}

}
