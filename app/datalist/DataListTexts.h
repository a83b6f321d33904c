#pragma once

#include <string>
#include <vector>

// One selected data-list row as Edit/Copy writes it.
struct DataListCopyRow
{
    std::string symbol;
    std::string name;
    int id = 0;
};

// A header line "Symbol", "Name" and the atlas's label for a data set's
// id, tab-separated, then one line per row: symbol, name, id. Every line
// ends in CR LF.
std::string FormatDataListCopyText(const std::string& kindLabel, const std::vector<DataListCopyRow>& rows);

// The atlas's correlation-search address with the data set's id in its one
// place; empty when the pattern is not a format the address can be made
// from.
std::string FormatCorrelationSearchUrl(const std::string& pattern, int dataSetId);
