/*
 * Runs a server search one page at a time and turns its XML answer into gene expression entries of
 * a result list. A Start method stores the search parameters, clears the list and fetches page 0.
 * FetchPage builds the page address, opens a NetFile transfer with this query as its listener, and
 * feeds each arriving chunk to an XMLParser that calls back into StartElement, CharacterData and
 * EndElement. Each finished record element becomes an entry at the list's next absolute row. Calls
 * into the list or listener may delete this query, so `alive` is watched through weak copies after
 * each such call, and `parsing` and `abandoned` defer parser resets until Parse has returned.
 */
#include "data/GeneQuery.h"

#include "atlas/Atlas.h"
#include "core/NetFile.h"
#include "core/NumberConversions.h"
#include "core/TextHelpers.h"
#include "data/GeneExpression.h"
#include "data/GeneQueryCompletionListener.h"
#include "data/PagedGeneList.h"

#include <boost/format.hpp>

#include <cstring>
#include <locale>
#include <memory>
#include <stdexcept>

namespace {

// A broken answer must not make the list allocate gigabytes of rows.
constexpr int kMaxTotalEntries = 10000000;

bool IsPagedSearchAtlas(int id)
{
    // Only these two atlas ids take the paged correlation and differential addresses in
    // MakePageUrl.
    return id == 310 || id == 378;
}

// The search text goes into a query string: every byte that would end the
// value, start another parameter or change its meaning is escaped. '=' and
// '/' stay, as the server reads "genesym=..." and "geneid=..." from them.
std::string EncodeSearchText(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : text) {
        // Each escaped byte becomes '%' and two upper-case hex digits, high nibble first: a space
        // (0x20) gives "%20" and '&' (0x26) gives "%26", so "a b&c" is sent as "a%20b%26c".
        bool escape = c <= 0x20 || c >= 0x7f || c == '&' || c == '#' || c == '?' || c == '%' || c == '+';
        if (escape) {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        } else {
            encoded += static_cast<char>(c);
        }
    }
    return encoded;
}

boost::format Template(const std::string& url)
{
    // The classic locale keeps numbers free of digit grouping, so a row offset of 10000 is written
    // as "10000" in the address.
    return boost::format(url, std::locale::classic());
}

}

GeneQuery::GeneQuery(PagedGeneList* resultList, GeneQueryCompletionListener* queryListener)
    : listener(queryListener)
    , parser(std::make_shared<XMLParser>(this))
    , results(resultList)
{
}

GeneQuery::~GeneQuery()
{
    // The parser may outlive the query through the shared copy held by a running Feed.
    if (request)
        request->Cancel();
    // A parse that deleted its list runs on without a handler.
    parser->SetHandler(nullptr);
}

void GeneQuery::DownloadComplete(const unsigned char*, int)
{
    // Cleared before the final parse so that a Cancel or FetchPage run from a callback does not
    // cancel the finished transfer.
    request = nullptr;
    // EndDocument is false when this query was deleted or the page abandoned during the final
    // parse; the listener is then not told.
    if (EndDocument() && listener)
        listener->OnQueryComplete(this);
}

void GeneQuery::DownloadFailed(const std::string& message)
{
    // Rows parsed before the failure are still finished by the final parse before OnQueryFailed is
    // called.
    request = nullptr;
    if (EndDocument() && listener)
        listener->OnQueryFailed(this, message);
}

void GeneQuery::HeadersReceived(const std::string&, int)
{
    if (listener)
        listener->OnQueryReceiving(this);
}

// Chunks are parsed as they arrive; a false result from Feed needs no handling here, as nothing
// follows the call.
void GeneQuery::DataReceived(const unsigned char* chunk, int length)
{
    // A malformed answer ends the page with the entries read so far.
    Feed(reinterpret_cast<const char*>(chunk), length, false);
}

void GeneQuery::StartListSearch(Atlas* searchAtlas, int geneId)
{
    // Digits and '=' pass EncodeSearchText unchanged, so gene id 42 reaches the server as
    // "geneid=42".
    Start(searchAtlas, "geneid=" + std::to_string(geneId), 0, 0, 0);
}

void GeneQuery::StartTextSearch(Atlas* searchAtlas, const std::string& searchText)
{
    Start(searchAtlas, searchText, 0, 0, 0);
}

// An empty text and a positive data-set id make MakePageUrl choose a correlation address where the
// atlas has one.
void GeneQuery::StartCorrelationSearch(Atlas* searchAtlas, int dataSetId, int, int)
{
    Start(searchAtlas, "", dataSetId, 0, 0);
}

void GeneQuery::StartDifferentialSearch(Atlas* searchAtlas, int target, int contrast, int)
{
    // A non-zero contrast selects the differential address, which only the paged atlases in
    // MakePageUrl use.
    Start(searchAtlas, "", 0, target, contrast);
}

void GeneQuery::Start(Atlas* searchAtlas, const std::string& searchText, int dataSetId, int target, int contrast)
{
    // The running page is dropped before its parameters are overwritten, so its remaining elements
    // cannot mix with the new search.
    Cancel();
    atlas = searchAtlas;
    text = searchText;
    correlationDataSetId = dataSetId;
    differentialTarget = target;
    differentialContrast = contrast;
    std::weak_ptr<char> living = alive;
    // Clear may delete the list and this query; the weak copy taken just before tells whether
    // members can still be touched.
    results->Clear(true);
    if (!living.expired())
        FetchPage(0);
}

void GeneQuery::Cancel()
{
    if (request)
        request->Cancel();
    request = nullptr;
    // While Parse is running, the parser cannot be replaced under it; Feed resets the document
    // once Parse returns.
    if (parsing)
        abandoned = true;
    else
        ResetDocument();
}

void GeneQuery::FetchPage(int page)
{
    Cancel();
    // The page becomes an absolute row offset: page 3 with ten rows starts at row 30, so its
    // records fill rows 30 to 39.
    nextRow = page * pageSize;
    // MakePageUrl throws without an atlas, and boost::format throws when a template and its
    // arguments do not match; both reach the listener as a message.
    try {
        std::string url = MakePageUrl();
        request = NetFile::Open(url, this, false);
        if (!request)
            throw std::runtime_error("Could not connect to " + url);
    } catch (const std::exception& error) {
        if (listener)
            listener->OnQueryFailed(this, error.what());
    }
}

std::string GeneQuery::MakePageUrl() const
{
    if (!atlas)
        throw std::invalid_argument("Missing atlas");
    const char* project = results->GetProject();
    std::string encodedText = EncodeSearchText(text);
    int id = atlas->GetId();
    // Paged addresses take the row offset and page size first; a correlation search wins over a
    // differential one, and either wins over a text search.
    if (IsPagedSearchAtlas(id)) {
        if (correlationDataSetId > 0)
            return (Template(atlas->GetCorrelationSearchUrl(project)) % nextRow % pageSize % correlationDataSetId
                    % "both")
                .str();
        if (differentialContrast != 0)
            return (Template(atlas->GetDifferentialSearchUrl(project)) % nextRow % pageSize % differentialTarget
                    % differentialContrast % "coronal")
                .str();
        return (Template(atlas->GetGeneSearchUrl(project)) % nextRow % pageSize % encodedText).str();
    }
    // Atlas id 350 from version 4 on pages its correlation and text searches but has no
    // differential address.
    if (id == 350 && atlas->GetVersion() >= 4) {
        if (correlationDataSetId > 0)
            return (Template(atlas->GetCorrelationSearchUrl(project)) % nextRow % pageSize % correlationDataSetId)
                .str();
        return (Template(atlas->GetGeneSearchUrl(project)) % nextRow % pageSize % encodedText).str();
    }
    // Any other atlas gets a single unpaged text search built from an empty project.
    return (Template(atlas->GetGeneSearchUrl("")) % encodedText).str();
}

bool GeneQuery::Feed(const char* data, int length, bool final)
{
    // This local copy keeps the parser alive through Parse even if the query is deleted, or
    // ResetDocument replaces the parser, from a callback.
    std::shared_ptr<XMLParser> running = parser;
    std::weak_ptr<char> living = alive;
    parsing = true;
    try {
        running->Parse(data, length, final);
    } catch (...) {
        // After deletion no member may be touched, so only a surviving query resets its document
        // before the exception goes on.
        if (!living.expired()) {
            parsing = false;
            ResetDocument();
        }
        throw;
    }
    if (living.expired())
        return false;
    parsing = false;
    // The document belonged to a page cancelled from inside a callback and is reset now that Parse
    // has returned.
    if (abandoned) {
        ResetDocument();
        return false;
    }
    // A completed document leaves a fresh parser for the next page.
    if (final)
        ResetDocument();
    return true;
}

bool GeneQuery::EndDocument()
{
    return Feed(nullptr, 0, true);
}

void GeneQuery::ResetDocument()
{
    // Detaching the old parser keeps any Parse still running on it from calling into this query.
    parser->SetHandler(nullptr);
    parser = std::make_shared<XMLParser>(this);
    abandoned = false;
    // The base class EndElement pops the open elements without reading fields or adding records.
    while (ElementAt(0))
        XMLElementHandlerStack::EndElement("");
    characters.clear();
    record = Record();
}

bool GeneQuery::IsProjectionMode() const
{
    // In projection mode records come from data-set elements instead of image series.
    return atlas && atlas->HasProjectionProject() && atlas->GetProjectionProject() == results->GetProject();
}

void GeneQuery::StartElement(const char* name, const char** attributes)
{
    // The element is pushed first, so ElementAt(0) is this element and ElementAt(1) its parent.
    XMLElementHandlerStack::StartElement(name, attributes);
    if (abandoned)
        return;
    // Each element's text starts empty, so CharacterData collects only text after the latest
    // start.
    characters.clear();
    // Only the document's root element, which has no parent, carries the total.
    if (ElementAt(1))
        return;
    for (const char** attribute = attributes; attribute && attribute[0]; attribute += 2) {
        if (std::strcmp(attribute[0], "total-entries") != 0)
            continue;
        // The value is stored as read, but only totals from 1 to 10,000,000 resize the list; "0",
        // "-5" or "20000000" leave its size as it is.
        totalEntries = StringToInt(attribute[1]);
        if (totalEntries > 0 && totalEntries <= kMaxTotalEntries) {
            std::weak_ptr<char> living = alive;
            results->Resize(totalEntries);
            // Resize may delete the query or start another page, and neither case may touch this
            // document any further.
            if (living.expired() || abandoned)
                return;
        }
    }
}

void GeneQuery::CharacterData(const char* data, int length)
{
    // The parser may split one element's text over several calls, so the pieces are appended.
    if (!abandoned)
        characters.append(data, static_cast<std::size_t>(length));
}

void GeneQuery::EndElement(const char* name)
{
    // After the pop ElementAt(0) is the parent; when it is null the root itself has ended.
    XMLElementHandlerStack::EndElement(name);
    const char* parent = ElementAt(0);
    if (abandoned || !parent)
        return;
    // For example, an id inside a gene element gives the key "gene/id".
    elementKey.assign(parent).append("/").append(name);
    bool projection = IsProjectionMode();
    if (!ReadField(elementKey, projection)) {
        const char* recordKey = projection ? "data-sets/data-set" : "image-series/image-series";
        // A false AddRecord means the query is gone or the page abandoned, so members must not be
        // touched.
        if (elementKey == recordKey && !AddRecord())
            return;
    }
    // Gene fields read inside a gene element carry over to every record added before that gene
    // closes, then are cleared.
    if (std::strcmp(name, "gene") == 0)
        record = Record();
}

bool GeneQuery::ReadField(const std::string& key, bool projection)
{
    const std::string& value = characters;
    // Each branch pairs the projection key with the key used for image series; projection mode
    // reads only these six keys.
    if (key == (projection ? "data-set/structure-id" : "gene/id"))
        record.geneId = StringToInt(value.c_str());
    else if (key == (projection ? "data-set/id" : "image-series/id"))
        record.dataSetId = StringToInt(value.c_str());
    else if (key == (projection ? "data-set/abbreviation" : "gene/gene-symbol"))
        record.symbol = value;
    else if (key == (projection ? "data-set/name" : "gene/name"))
        record.name = value;
    else if (key == (projection ? "section-data-set/storage-directory" : "image-series/storage-directory"))
        record.storageDirectory = value;
    else if (key == (projection ? "data-set/score" : "image-series/score"))
        record.score = static_cast<float>(StringToDouble(value.c_str()));
    else if (projection)
        return false;
    else if (key == "image-series/plane-of-section") {
        // The plane is matched without regard to case; any other value leaves planeOfSection at
        // -1.
        std::string plane = ToLower(value);
        if (plane == "coronal")
            record.planeOfSection = 0;
        else if (plane == "sagittal")
            record.planeOfSection = 1;
    } else if (key == "image-series/age")
        record.age = value;
    else if (key == "image-series/correlation-search-available")
        record.correlationSearchAvailable = ToLower(value) == "true";
    else
        return false;
    // A false result lets EndElement check whether the key ends a record.
    return true;
}

bool GeneQuery::AddRecord()
{
    AtlasSpace* space = nullptr;
    // An age selects the space of that age; without an age the atlas's first space is used.
    if (!record.age.empty())
        space = atlas->FindSpace(record.age);
    else if (atlas->GetSpaceCount() > 0)
        space = atlas->GetSpace(0);
    // A record with no space is skipped without advancing nextRow, so the next record takes its
    // row.
    if (!space)
        return true;
    auto entry = std::make_unique<GeneExpression>(record.name.c_str(), record.symbol.c_str(), results->GetProject(),
                                                  record.storageDirectory.c_str(), record.age.c_str(),
                                                  record.planeOfSection, record.dataSetId, record.geneId,
                                                  record.score);
    entry->correlationSearchAvailable = record.correlationSearchAvailable;
    entry->AddSpace(space);
    std::weak_ptr<char> living = alive;
    // The unique_ptr gives up the entry to AddGene, which may delete the list and this query.
    results->AddGene(entry.release(), nextRow);
    if (living.expired() || abandoned)
        return false;
    // Records of one page take consecutive rows: the page from row 30 fills 30, 31 and so on.
    ++nextRow;
    return true;
}
