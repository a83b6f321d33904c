#pragma once

#include <string>

class GeneFetcher;

// Hears how the download of one data-set file goes. The fetcher has let go
// of its transfer before it reports the end, so a listener may delete the
// fetcher inside OnFetchComplete and OnFetchFailed.
class GeneFetchCompletionListener
{
public:
    virtual ~GeneFetchCompletionListener() = 0;

    // The whole body, valid only during the call.
    virtual void OnFetchComplete(GeneFetcher* fetcher, const unsigned char* data, int size);
    // The transfer's sentence for the user.
    virtual void OnFetchFailed(GeneFetcher* fetcher, const std::string& message);
    // Between 0 and 1; stays 0 while the server gives no length.
    virtual void OnFetchProgress(GeneFetcher* fetcher, float fraction);
};
