#pragma once

#include <string>

class VersionQuery;

// Hears the one result of a version check, on the GUI thread. The query is
// valid during the call and deletes itself right after.
class VersionQueryListener
{
public:
    virtual ~VersionQueryListener() = default;
    virtual void VersionQueryCompleted(VersionQuery* query) = 0;
    virtual void VersionQueryFailed(VersionQuery* query, const std::string& message) = 0;
};
