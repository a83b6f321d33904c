#pragma once

#include <memory>
#include <string>

// Opens web addresses and documents with the desktop's default application.
class UrlLauncher
{
public:
    virtual ~UrlLauncher() = default;
    // Returns false when nothing could be started.
    virtual bool Open(const std::string& url) = 0;
};

// Starts xdg-open directly, without a shell, so no character of the URL is
// ever interpreted. Waits up to two seconds for its verdict: false when it
// reports that nothing could open the address.
class XdgOpenLauncher : public UrlLauncher
{
public:
    bool Open(const std::string& url) override;
};

// The launcher the program uses; xdg-open until another is installed (tests
// install one that records the URLs).
UrlLauncher& GetUrlLauncher();
void SetUrlLauncher(std::shared_ptr<UrlLauncher> launcher);
