/*
 * Builds the data list's clipboard text and the Find Similar address as plain strings, without
 * touching the model.
 */
#include "app/datalist/DataListTexts.h"

#include <boost/format.hpp>

#include <locale>

std::string FormatDataListCopyText(const std::string& kindLabel, const std::vector<DataListCopyRow>& rows)
{
    std::string text = "Symbol\tName\t" + kindLabel + "\r\n";
    for (const DataListCopyRow& row : rows)
        text += row.symbol + "\t" + row.name + "\t" + std::to_string(row.id) + "\r\n";
    return text;
}

std::string FormatCorrelationSearchUrl(const std::string& pattern, int dataSetId)
{
    try {
        // The classic locale prints the id without digit grouping, so 12345 stays 12345.
        boost::format url(pattern, std::locale::classic());
        // An address without a place for the id is still an address.
        url.exceptions(boost::io::all_error_bits ^ boost::io::too_many_args_bit);
        return (url % dataSetId).str();
    } catch (const boost::io::format_error&) {
        return {};
    }
}
