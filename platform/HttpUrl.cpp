/*
 * Extracts the host of an http or https URL with libcurl's URL parser, then reads back its scheme
 * and host. Text that libcurl rejects, another scheme, or an empty host gives nothing.
 */
#include "platform/HttpUrl.h"

#include <curl/curl.h>

#include <memory>

namespace {

struct UrlDeleter
{
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// Copies one part out of curl's buffer and frees it. Gives nothing when curl reports any error,
// such as a part the URL lacks.
std::optional<std::string> Part(CURLU* url, CURLUPart which)
{
    char* text = nullptr;
    if (curl_url_get(url, which, &text, 0) != CURLUE_OK)
        return std::nullopt;
    std::string result(text);
    curl_free(text);
    return result;
}

}

std::optional<std::string> HttpUrlHost(const std::string& url)
{
    // libcurl would read "http:///path" as the host "path".
    std::size_t authority = url.find("://");
    if (authority == std::string::npos || authority + 3 >= url.size() || url[authority + 3] == '/')
        return std::nullopt;
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    std::optional<std::string> scheme = Part(parsed.get(), CURLUPART_SCHEME);
    if (!scheme || (*scheme != "http" && *scheme != "https"))
        return std::nullopt;
    std::optional<std::string> host = Part(parsed.get(), CURLUPART_HOST);
    if (!host || host->empty())
        return std::nullopt;
    return host;
}
