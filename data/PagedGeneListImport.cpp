/*
 * Fills a result list from a comma-separated gene-list file. ImportGeneListFile resets the list,
 * names it after the file and hands the stream to ReadGeneListLines, which maps the header to
 * column positions through ReadHeader and appends one entry per usable row. A weak pointer to
 * `alive` lets each step see whether a listener deleted the list during a notification; after that
 * no member is touched. Whether reading ends normally or by an exception, a living list ends with
 * an empty status, complete set and kListEventResultsComplete.
 */
#include "data/PagedGeneList.h"

#include "atlas/Atlas.h"
#include "core/FileHelpers.h"
#include "core/NumberConversions.h"
#include "core/TextHelpers.h"
#include "core/UserMessages.h"
#include "data/GeneExpression.h"
#include "data/PagedGeneListListener.h"

#include <fstream>
#include <stdexcept>

namespace {

constexpr int kNoColumn = -1;
constexpr std::size_t kEntriesBeforeQuestion = 5000;

// Column of each field in a row, kNoColumn when absent; by default the symbol is column 0 and the
// data set id column 1.
struct ListColumns
{
    int geneId = kNoColumn;
    int name = kNoColumn;
    int symbol = 0;
    int space = kNoColumn;
    bool hasDataSetId = true;
    bool withGeneIds = false;
};

ListColumns ReadHeader(const std::vector<std::string>& header)
{
    ListColumns columns;
    if (header.size() >= 3 && header[0] == "id" && header[1] == "geneName" && header[2] == "geneSymbol") {
        columns.geneId = 0;
        columns.name = 1;
        columns.symbol = 2;
        columns.hasDataSetId = false;
        columns.withGeneIds = true;
        return columns;
    }
    // Indexing is in range because the caller rejects headers of fewer than two fields.
    if (ToLower(header[0]) == "atlasspace") {
        columns.space = 0;
        columns.geneId = 1;
        columns.symbol = 2;
    }
    // Later columns are matched without case: atlasSpace,id,symbol,GeneName puts the name at
    // column 3.
    for (std::size_t i = 2; i < header.size(); ++i) {
        std::string field = ToLower(header[i]);
        if (field == "genename") {
            columns.name = static_cast<int>(i);
        } else if (field == "geneid") {
            columns.geneId = static_cast<int>(i);
            columns.withGeneIds = true;
        }
    }
    return columns;
}

const std::string* Field(const std::vector<std::string>& fields, int column)
{
    if (column < 0 || static_cast<std::size_t>(column) >= fields.size())
        return nullptr;
    return &fields[static_cast<std::size_t>(column)];
}

bool ReadLine(std::istream& file, std::string* line)
{
    if (!std::getline(file, *line))
        return false;
    // Drops the carriage return of CRLF line ends so that it never reaches the last field.
    if (!line->empty() && line->back() == '\r')
        line->pop_back();
    return true;
}

}

void PagedGeneList::ImportGeneListFile(Atlas* listAtlas, const char* path)
{
    Clear(true);
    std::fstream file;
    OpenFileStream(file, path, std::ios::in);
    if (!file)
        throw std::runtime_error(std::string("Gene list file could not be opened: ") + path);
    std::string pathText = path;
    std::size_t separator = pathText.rfind(PathSeparator());
    // The title is the text after the last separator, so a path ending in lists/genes.csv gives
    // genes.csv.
    title = separator == std::string::npos ? pathText : pathText.substr(separator + 1);
    atlas = listAtlas;
    correlationList = false;
    project.clear();
    if (!atlas)
        throw std::invalid_argument("Missing atlas");
    status = "Loading gene list file...";
    std::weak_ptr<char> living = alive;
    try {
        ReadGeneListLines(file, pathText);
    } catch (...) {
        if (!living.expired()) {
            status.clear();
            complete = true;
            Notify(kListEventResultsComplete, 0);
        }
        throw;
    }
    // A listener deleted the list and its members are gone.
    if (living.expired())
        return;
    UpdatePageCount();
    status.clear();
    complete = true;
    Notify(kListEventResultsComplete, 0);
}

void PagedGeneList::ReadGeneListLines(std::istream& file, const std::string& path)
{
    std::string line;
    // An empty file adds nothing and still ends as a complete list.
    if (!ReadLine(file, &line))
        return;
    std::vector<std::string> fields;
    SplitString(line, &fields, ',');
    if (fields.size() < 2)
        throw std::runtime_error("The gene list file is not in the expected format: " + path);
    ListColumns columns = ReadHeader(fields);
    if (columns.withGeneIds)
        correlationList = true;
    // With a single space every row uses it and the space column is ignored; otherwise rows
    // without a known space name are skipped.
    AtlasSpace* onlySpace = atlas->GetSpaceCount() == 1 ? atlas->GetSpace(0) : nullptr;
    bool asked = false;
    std::weak_ptr<char> living = alive;
    while (ReadLine(file, &line)) {
        if (line.empty())
            continue;
        SplitString(line, &fields, ',');
        int dataSetId = columns.hasDataSetId && fields.size() > 1 ? StringToInt(fields[1].c_str()) : 0;
        const std::string* geneIdText = Field(fields, columns.geneId);
        int geneId = geneIdText ? StringToInt(geneIdText->c_str()) : 0;
        // Rows naming neither a data set nor a gene are skipped.
        if (dataSetId == 0 && geneId == 0)
            continue;
        AtlasSpace* space = onlySpace;
        if (!onlySpace) {
            const std::string* spaceName = Field(fields, columns.space);
            if (!spaceName || spaceName->empty())
                continue;
            space = atlas->FindSpace(*spaceName);
            if (!space)
                continue;
        }
        // Asked once, when 5000 entries exist and a 5001st is about to be added; answering no
        // keeps the rows read so far.
        if (entries.size() == kEntriesBeforeQuestion && !asked) {
            asked = true;
            if (!AskYesNo("5000 data sets have been imported so far. Do you want to continue?"))
                return;
        }
        const std::string* name = Field(fields, columns.name);
        const std::string* symbol = Field(fields, columns.symbol);
        auto entry = std::make_unique<GeneExpression>(name ? name->c_str() : "", symbol ? symbol->c_str() : "", "",
                                                      dataSetId, geneId, -1.0f);
        entry->AddSpace(space);
        // Released only after push_back succeeds, so a failed push still frees the entry.
        entries.push_back(entry.release());
        int row = GetGeneCount() - 1;
        // Only rows of the first page are announced; with pageSize 50 that is rows 0 to 49.
        // Reading stops at once when the list was deleted.
        if (row < pageSize && (!Notify(kListEventEntrySet, row) || living.expired()))
            return;
    }
}
