#pragma once

#include <string>

class GeneQuery;

// Hears how one page of a gene search goes. Each call may delete the query's
// result list, and with it the query.
class GeneQueryCompletionListener
{
public:
    virtual ~GeneQueryCompletionListener() = default;
    // The server answered.
    virtual void OnQueryReceiving(GeneQuery* query) = 0;
    // The page's answer was read to its end (a malformed answer included).
    virtual void OnQueryComplete(GeneQuery* query) = 0;
    virtual void OnQueryFailed(GeneQuery* query, const std::string& message) = 0;
};
