#pragma once

#include "core/NetEventListener.h"

#include <array>
#include <string>

class GeneFetchCompletionListener;
class NetFile;

// Downloads one data-set file over HTTP and tells its listener how it goes,
// on the GUI thread. One fetcher may be reused for one download after
// another. It touches nothing of itself after telling the listener of the
// end, so the listener may delete it then.
class GeneFetcher : public NetEventListener
{
public:
    // Starts the download at once; throws like Fetch.
    GeneFetcher(const std::string& name, const std::string& url, GeneFetchCompletionListener* listener,
                int userValue, const float* position);
    explicit GeneFetcher(GeneFetchCompletionListener* listener);
    GeneFetcher();
    // Cancels a running download; no callback follows.
    ~GeneFetcher() override;
    GeneFetcher(const GeneFetcher&) = delete;
    GeneFetcher& operator=(const GeneFetcher&) = delete;

    void DownloadComplete(const unsigned char* data, int length) override;
    void DownloadFailed(const std::string& message) override;
    void HeadersReceived(const std::string& contentType, int contentLength) override;
    void DataReceived(const unsigned char* chunk, int length) override;

    // Cancels a running download, whose listener hears no more of it, and
    // starts this one. `name`, `userValue` and `position` are handed through
    // for the caller; a null position means none. Throws std::runtime_error
    // "Could not connect to server." when no transfer can be made.
    virtual void Fetch(const std::string& name, const std::string& url, GeneFetchCompletionListener* listener,
                       int userValue, const float* position);
    virtual bool IsFetching() const { return request != nullptr; }
    // Cancels and forgets the name, the user value and the listener: a later
    // Fetch names its listener again.
    virtual void Cancel();
    virtual float GetProgress() const { return progress; }
    virtual int GetUserValue() const { return userValue; }
    virtual const char* GetName() const { return name.c_str(); }
    // Null when the fetch was given none (a first value below 0).
    virtual const float* GetPosition() const;

protected:
    GeneFetchCompletionListener* GetListener() const { return listener; }
    // Cancels a running transfer and opens one for the url; false when
    // none could be made.
    bool StartRequest(const std::string& url, bool accumulate);
    void CancelRequest();
    // For a transfer that has ended and deleted itself.
    void ForgetRequest() { request = nullptr; }

private:

    std::string name;
    GeneFetchCompletionListener* listener = nullptr;
    NetFile* request = nullptr;
    int userValue = 0;
    std::array<float, 3> position{-1.0f, -1.0f, -1.0f};
    int totalSize = 0;
    int receivedSize = 0;
    float progress = 0;
};
