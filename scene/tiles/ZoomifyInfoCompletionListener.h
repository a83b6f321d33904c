/*
 * Callbacks a ZoomifyInfoFetcher makes once its properties are read, or when the download or
 * parsing fails.
 */
#pragma once

#include <string>

class ZoomifyInfoFetcher;

class ZoomifyInfoCompletionListener
{
public:
    virtual ~ZoomifyInfoCompletionListener() = default;
    virtual void InfoReceived(ZoomifyInfoFetcher* fetcher) = 0;
    virtual void InfoFailed(ZoomifyInfoFetcher* fetcher, const std::string& message) = 0;
};
