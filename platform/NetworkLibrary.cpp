/*
 * Initializes libcurl's global state once per process; every call returns that one outcome.
 */
#include "platform/NetworkLibrary.h"

#include <curl/curl.h>

#include <mutex>

bool StartNetworkLibrary()
{
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] { started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return started;
}
