#pragma once

#include <string>

class AtlasesAvailableQuery;

// Told once, on the GUI thread, how the server's atlas list turned out. The
// query stays the client's to read and to destroy.
class AtlasesAvailableQueryListener
{
public:
    virtual ~AtlasesAvailableQueryListener() = default;
    virtual void AtlasListReceived(AtlasesAvailableQuery* query) = 0;
    virtual void AtlasListFailed(AtlasesAvailableQuery* query, const std::string& message) = 0;
};
