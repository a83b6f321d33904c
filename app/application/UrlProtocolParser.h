#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class SearchController;

// A link of the program's own scheme, read into the data service's address,
// an atlas id, display options and a list of data sets, and then turned into
// downloads of one atlas window. The link looks like
// "zeph://host/path?key=value&key=value"; keys are compared exactly, values
// are taken as they stand and the last occurrence of a key wins.
class UrlProtocolParser
{
public:
    // Parses at once; throws std::invalid_argument with the text the user
    // sees when the link cannot be read.
    explicit UrlProtocolParser(const std::string& link);
    virtual ~UrlProtocolParser() = default;

    // The query pairs point into the url.
    UrlProtocolParser(const UrlProtocolParser&) = delete;
    UrlProtocolParser& operator=(const UrlProtocolParser&) = delete;

    // Asks the controller for the downloads, after asking the user when ten
    // or more would be queued. Throws std::invalid_argument at a malformed
    // data-set item, once the items before it have been requested.
    virtual void Execute(SearchController* controller);
    virtual unsigned GetAtlasId();
    // Lower and upper bound, both 0 when the link gives none.
    virtual const float* GetExpressionRange();
    virtual const std::string& GetColormap();

private:
    void ReadQuery(std::string_view query);
    void Interpret(std::string_view key, std::string_view value);
    std::string DataSetAddressTemplate() const;
    void FetchDataSets(SearchController* controller, int queued);
    void FetchWholeLink(SearchController* controller, int queued);
    // The error for the offending text; for one that is empty or only
    // blanks, the whole link rejected, so that the user never sees a message
    // that looks empty.
    std::invalid_argument Rejected(const std::string& text) const;

    // The link as given.
    std::string link;
    // The link with "http" as its scheme.
    std::string url;
    std::string base;
    unsigned atlasId = 0;
    unsigned selectedDonor = 0;
    unsigned well = 0;
    unsigned structure = 0;
    std::string colormap;
    float expressionRange[2] = {0.0f, 0.0f};
    std::vector<std::string> dataSets;
    std::vector<std::pair<std::string_view, std::string_view>> queryPairs;
    bool probes = false;
};
