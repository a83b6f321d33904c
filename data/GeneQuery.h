#pragma once

#include "core/NetEventListener.h"
#include "core/XMLParser.h"

#include <memory>
#include <string>

class Atlas;
class GeneQueryCompletionListener;
class NetFile;
class PagedGeneList;

// Runs the server searches for data sets one page of ten rows at a time and
// reads each answer while it arrives, storing every result record as an entry
// of the result list at its absolute row. The result list owns the query and
// may delete it from inside any call the query makes to it or its listener.
class GeneQuery : public NetEventListener, public XMLElementHandlerStack
{
public:
    GeneQuery(PagedGeneList* results, GeneQueryCompletionListener* listener);
    // Cancels a running transfer.
    ~GeneQuery() override;
    GeneQuery(const GeneQuery&) = delete;
    GeneQuery& operator=(const GeneQuery&) = delete;

    void DownloadComplete(const unsigned char* data, int length) override;
    void DownloadFailed(const std::string& message) override;
    void HeadersReceived(const std::string& contentType, int contentLength) override;
    void DataReceived(const unsigned char* chunk, int length) override;

    // Each start cancels the running page, empties the result list and
    // fetches page 0. The list search asks for "geneid=" and the gene id.
    virtual void StartListSearch(Atlas* atlas, int geneId);
    virtual void StartTextSearch(Atlas* atlas, const std::string& text);
    // structureId and extra take no part in the request.
    virtual void StartCorrelationSearch(Atlas* atlas, int dataSetId, int structureId, int extra);
    // extra takes no part in the request.
    virtual void StartDifferentialSearch(Atlas* atlas, int target, int contrast, int extra);
    // Stops the running page and drops its half-read answer; the listener
    // hears nothing of it.
    virtual void Cancel();
    // Problems with the address or the connection reach the listener as
    // OnQueryFailed; nothing is thrown.
    virtual void FetchPage(int page);

    void StartElement(const char* name, const char** attributes) override;
    void EndElement(const char* name) override;
    void CharacterData(const char* text, int length) override;

    int GetTotalEntries() const { return totalEntries; }

private:
    struct Record
    {
        std::string name;
        std::string symbol;
        std::string storageDirectory;
        std::string age;
        int planeOfSection = -1;
        int dataSetId = 0;
        int geneId = 0;
        float score = -1.0f;
        bool correlationSearchAvailable = true;
    };

    void Start(Atlas* searchAtlas, const std::string& searchText, int dataSetId, int target, int contrast);
    std::string MakePageUrl() const;
    bool IsProjectionMode() const;
    bool ReadField(const std::string& key, bool projection);
    // False when the list, and with it this query, was deleted meanwhile.
    bool AddRecord();
    // Parses a piece of the answer; false when the list, and with it this
    // query, was deleted meanwhile or the document was abandoned.
    bool Feed(const char* data, int length, bool final);
    bool EndDocument();
    void ResetDocument();

    Atlas* atlas = nullptr;
    std::string text;
    int correlationDataSetId = 0;
    int differentialTarget = 0;
    int differentialContrast = 0;
    NetFile* request = nullptr;
    GeneQueryCompletionListener* listener;
    int totalEntries = 0;
    int nextRow = 0;
    int pageSize = 10;
    // Shared so that a parse survives the query's deletion from inside one
    // of its own callbacks.
    std::shared_ptr<XMLParser> parser;
    Record record;
    PagedGeneList* results;
    std::string characters;
    // "parent/element" of the element that ends, kept to spare an
    // allocation for each element of the answer.
    std::string elementKey;
    // Set while expat runs; a page started from inside a callback then only
    // marks the running document abandoned, and the parser is reset once
    // expat has returned.
    bool parsing = false;
    bool abandoned = false;
    std::shared_ptr<char> alive = std::make_shared<char>();
};
