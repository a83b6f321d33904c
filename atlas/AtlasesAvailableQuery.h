#pragma once

#include "atlas/AvailableAtlas.h"
#include "atlas/AvailableAtlasList.h"
#include "core/NetEventListener.h"
#include "core/XMLParser.h"

#include <optional>
#include <string>
#include <vector>

class AtlasesAvailableQueryListener;
class NetFile;

// Fetches the server's list of downloadable atlases and parses it as it
// arrives, on the GUI thread. Used once: a new check makes a new query. The
// client owns it; destroying it while the list is still coming cancels the
// transfer, and the listener hears nothing.
class AtlasesAvailableQuery : public NetEventListener, public XMLElementHandler
{
public:
    // Starts the transfer at once. A null listener is allowed: the result is
    // then only kept. Throws "Atlas check failed: invalid server address."
    // when there is no list address or no transfer.
    explicit AtlasesAvailableQuery(AtlasesAvailableQueryListener* listener);
    ~AtlasesAvailableQuery() override;
    AtlasesAvailableQuery(const AtlasesAvailableQuery&) = delete;
    AtlasesAvailableQuery& operator=(const AtlasesAvailableQuery&) = delete;

    void DownloadComplete(const unsigned char* data, int length) override;
    void DownloadFailed(const std::string& message) override;
    void HeadersReceived(const std::string&, int) override {}
    void DataReceived(const unsigned char* chunk, int length) override;

    // No listener call follows.
    virtual void Cancel();
    virtual int GetAtlasCount();
    // 0 <= index < GetAtlasCount().
    virtual AvailableAtlas& GetAtlas(int index);
    virtual bool HasInstallableAtlases();

    void StartElement(const char* name, const char** attributes) override;
    void EndElement(const char*) override {}
    void CharacterData(const char*, int) override {}

private:
    // False when reading the list threw; the error text is then kept.
    bool Parse(const unsigned char* data, int length, bool final);
    // The listener call that ends the query: the list, or why there is none.
    // A list that arrived replaces the server atlas names the program knows.
    void Report();

    NetFile* transfer = nullptr;
    AtlasesAvailableQueryListener* listener;
    XMLParser parser;
    AvailableAtlasList list;
    std::optional<std::string> parseError;
};
