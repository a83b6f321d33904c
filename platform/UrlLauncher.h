#pragma once

#include <functional>
#include <memory>
#include <string>

class GuiDispatcher;

// Opens web addresses and documents with the desktop's default application.
class UrlLauncher
{
public:
    virtual ~UrlLauncher() = default;
    // Returns at once. `failed` runs on the GUI thread when nothing could
    // open the address: within this call when nothing could be started, or
    // later, however late, when the desktop's opener gives up. It may be
    // destroyed on another thread, so it holds values, never a window.
    virtual void Open(const std::string& url, std::function<void()> failed) = 0;
};

// Starts xdg-open directly, without a shell, so no character of the URL is
// ever interpreted, and leaves it running: a thread of its own waits for the
// opener's verdict and reaps it. A failure goes to the GUI thread through the
// dispatcher; once the dispatcher has shut down, it is dropped.
class XdgOpenLauncher : public UrlLauncher
{
public:
    explicit XdgOpenLauncher(std::weak_ptr<GuiDispatcher> dispatcher);

    void Open(const std::string& url, std::function<void()> failed) override;

private:
    std::weak_ptr<GuiDispatcher> dispatcher;
};

// Until the program installs a launcher with its event loop, nothing is
// opened: a failure that came later would have nowhere to go.
class UnavailableUrlLauncher : public UrlLauncher
{
public:
    void Open(const std::string& url, std::function<void()> failed) override;
};

// The launcher the program uses; UnavailableUrlLauncher until another is
// installed (the program's xdg-open, or tests' one that records the URLs).
UrlLauncher& GetUrlLauncher();
void SetUrlLauncher(std::shared_ptr<UrlLauncher> launcher);
