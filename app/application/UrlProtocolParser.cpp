/*
 * Reads a link of the program's own scheme as it is constructed: the four-letter scheme becomes
 * "http", the text before the first '?' becomes the base address, and each query pair is stored in
 * order and interpreted into fields. Execute later turns those fields into controller downloads.
 * There is either one per listed data set, built from a template of the base with the set's id in
 * place of a placeholder, or one for the whole link. Read errors leave as std::invalid_argument
 * carrying the text the user sees.
 */
#include "app/application/UrlProtocolParser.h"

#include "core/NumberConversions.h"
#include "core/TextHelpers.h"
#include "core/UserMessages.h"
#include "data/SearchController.h"

#include <boost/algorithm/string/replace.hpp>
#include <boost/format.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace {

// The human atlas: its links fetch microarray samples, and only when they ask
// for probes.
constexpr unsigned kMicroarrayAtlasId = 351;
// Downloads that may be queued without asking the user.
constexpr int kQueueLimit = 10;
constexpr float kExpressionBound = 100000.0f;
constexpr char kPlaceholder[] = "%1%";

// Keeps empty pieces and returns at least one: Split("a,,b", ',') gives "a", "", "b", and an empty
// text gives one empty piece. The views point into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char delimiter)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(delimiter, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return pieces;
        start = end + 1;
    }
}

unsigned ReadUnsigned(std::string_view value)
{
    return static_cast<unsigned>(ParseUnsigned(std::string(value)));
}

float ReadExpressionBound(std::string_view piece)
{
    float value = 0.0f;
    auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The whole piece must be a number: "1.5x" stops at 'x' and an empty piece reads as invalid,
    // and both are refused with the piece as message. Out-of-range reads pass this test so that
    // the next one names them, as it does for "200000", which lies beyond the bound.
    if (end != piece.data() + piece.size() || (error != std::errc() && error != std::errc::result_out_of_range))
        throw std::invalid_argument(std::string(piece));
    // NaN fails both comparisons, so it is out of range like the infinities.
    if (error == std::errc::result_out_of_range || !(value >= -kExpressionBound && value <= kExpressionBound))
        throw std::invalid_argument(std::string(piece) + " out of range");
    return value;
}

// A colour component as the C library's atof reads it, from 0..255 to 0..1.
float ReadColorComponent(const std::string& piece)
{
    // The division follows the read, so "128" gives about 0.502. NaN becomes 0, and "300" or "-5"
    // clamp to 1 or 0.
    float value = static_cast<float>(StringToDouble(piece.c_str()) / 255.0);
    if (std::isnan(value))
        return 0.0f;
    return std::clamp(value, 0.0f, 1.0f);
}

}

UrlProtocolParser::UrlProtocolParser(const std::string& link)
    : link(link), url(link)
{
    if (url.size() < 7 || url.compare(4, 3, "://") != 0)
        throw Rejected("");
    url.replace(0, 4, "http");

    // base is a copy, but queryPairs view into url, so url must not change after this. Text after
    // a second '?' is dropped.
    std::vector<std::string_view> pieces = Split(url, '?');
    base = pieces[0];
    if (pieces.size() > 1) {
        try {
            ReadQuery(pieces[1]);
        } catch (const std::invalid_argument& error) {
            throw Rejected(error.what());
        }
    }
}

std::invalid_argument UrlProtocolParser::Rejected(const std::string& text) const
{
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }))
        return std::invalid_argument((boost::format("Invalid URL: %1%") % link).str());
    return std::invalid_argument(text);
}

void UrlProtocolParser::ReadQuery(std::string_view query)
{
    // Empty pieces from "&&" or a trailing '&' are skipped. A piece without '=' gets an empty
    // value, and "a=b=c" reads as a=b.
    for (std::string_view piece : Split(query, '&')) {
        if (piece.empty())
            continue;
        std::vector<std::string_view> parts = Split(piece, '=');
        std::string_view value = parts.size() > 1 ? parts[1] : std::string_view();
        queryPairs.emplace_back(parts[0], value);
        Interpret(parts[0], value);
    }
}

void UrlProtocolParser::Interpret(std::string_view key, std::string_view value)
{
    if (key == "atlas") {
        atlasId = ReadUnsigned(value);
    } else if (key == "probes") {
        // Any non-empty value, "0" included, turns probes on, and a later empty one does not turn
        // it off.
        probes = probes || !value.empty();
    } else if (key == "selectedDonor") {
        selectedDonor = ReadUnsigned(value);
    } else if (key == "well") {
        well = ReadUnsigned(value);
    } else if (key == "structure") {
        structure = ReadUnsigned(value);
    } else if (key == "colormap") {
        colormap = value;
    } else if (key == "exprRange") {
        // Exactly two bounds are taken: "-1.5,3" gives -1.5 and 3, while "1" or "1,2,3" are
        // refused. An empty value ends as the Invalid URL message through Rejected.
        std::vector<std::string_view> bounds = Split(value, ',');
        if (bounds.size() != 2)
            throw std::invalid_argument(std::string(value));
        expressionRange[0] = ReadExpressionBound(bounds[0]);
        expressionRange[1] = ReadExpressionBound(bounds[1]);
    } else if (key == "datasets") {
        SplitString(std::string(value), &dataSets, ',');
    }
}

void UrlProtocolParser::Execute(SearchController* controller)
{
    if (atlasId == kMicroarrayAtlasId && !probes)
        return;
    int queued = controller->GetPendingDownloadCount();
    if (!dataSets.empty())
        FetchDataSets(controller, queued);
    else
        FetchWholeLink(controller, queued);
}

std::string UrlProtocolParser::DataSetAddressTemplate() const
{
    std::string address = base;
    if (address.back() != '/')
        address += '/';
    address += kPlaceholder;
    if (queryPairs.size() > 1) {
        address += '?';
        bool first = true;
        for (const auto& [key, value] : queryPairs) {
            if (key == "datasets")
                continue;
            if (!first)
                address += '&';
            address += key;
            address += '=';
            address += value;
            first = false;
        }
    }
    return address;
}

void UrlProtocolParser::FetchDataSets(SearchController* controller, int queued)
{
    int count = static_cast<int>(dataSets.size());
    // With 3 queued and 7 requested, 10 reaches the limit and the user is asked; a no requests
    // nothing.
    if (count + queued >= kQueueLimit) {
        std::string question = (boost::format("Corvane has received a request to download %1% data sets. %2% data "
                                              "sets are currently queued for download. Continue?")
                                % count % queued)
                                   .str();
        if (!AskYesNo(question))
            return;
    }
    // Only the placeholder is replaced: any other percent sign belongs to the
    // address (percent-encoded characters such as "%20").
    const std::string addressTemplate = DataSetAddressTemplate();
    for (const std::string& item : dataSets) {
        std::string id = item;
        float color[3];
        bool colored = false;
        // An item may carry a colour as "id(r/g/b)": "12(255/0/128)" fetches "12" with 1, 0 and
        // about 0.502.
        std::size_t open = item.find('(');
        if (open != std::string::npos) {
            // A missing ')' is refused with the item as message. A wrong count of components goes
            // through Rejected, so "7()" gives the Invalid URL message.
            if (item.back() != ')')
                throw std::invalid_argument(item);
            std::string components = item.substr(open + 1, item.size() - open - 2);
            std::vector<std::string_view> pieces = Split(components, '/');
            if (pieces.size() != 3)
                throw Rejected(components);
            for (int i = 0; i < 3; ++i)
                color[i] = ReadColorComponent(std::string(pieces[i]));
            colored = true;
            id = item.substr(0, open);
        }
        std::string address = boost::replace_all_copy(addressTemplate, kPlaceholder, id);
        controller->FetchDataSet(address.c_str(), colored ? color : nullptr);
    }
}

void UrlProtocolParser::FetchWholeLink(SearchController* controller, int queued)
{
    // The whole link counts as one download: with 9 queued, 9 + 1 reaches 10 and the user is
    // asked.
    if (queued + 1 >= kQueueLimit) {
        std::string question = (boost::format("Corvane has received a request to download data. %1% data sets are "
                                              "currently queued for download. Continue?")
                                % queued)
                                   .str();
        if (!AskYesNo(question))
            return;
    }
    // The microarray atlas reaches this point only with probes; donor, well and structure are 0
    // when the query gives none. Other atlases fetch the http form of the whole link, query
    // included.
    if (atlasId == kMicroarrayAtlasId)
        controller->FetchMicroarrayData(url.c_str(), static_cast<int>(selectedDonor), static_cast<int>(well),
                                        static_cast<int>(structure));
    else
        controller->FetchDataSet(url.c_str(), nullptr);
}

unsigned UrlProtocolParser::GetAtlasId()
{
    return atlasId;
}

const float* UrlProtocolParser::GetExpressionRange()
{
    return expressionRange;
}

const std::string& UrlProtocolParser::GetColormap()
{
    return colormap;
}
