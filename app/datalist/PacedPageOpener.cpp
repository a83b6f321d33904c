/*
 * Queues addresses and opens one per timer tick. Open opens at once only when the queue was empty,
 * and each opening starts a one-shot timer while more addresses wait.
 */
#include "app/datalist/PacedPageOpener.h"

#include "core/Browser.h"

PacedPageOpener::PacedPageOpener(std::chrono::milliseconds pause) : pause(pause) {}

PacedPageOpener::~PacedPageOpener()
{
    // Stopping the timer first keeps any tick from reaching an opener that is being destroyed.
    Stop();
}

void PacedPageOpener::Open(const std::vector<std::string>& urls)
{
    const bool idle = waiting.empty();
    waiting.insert(waiting.end(), urls.begin(), urls.end());
    if (idle)
        OpenNext();
}

void PacedPageOpener::Notify()
{
    OpenNext();
}

void PacedPageOpener::OpenNext()
{
    if (waiting.empty())
        return;
    const std::string url = std::move(waiting.front());
    waiting.pop_front();
    OpenUrlInBrowser(url.c_str());
    if (!waiting.empty())
        StartOnce(static_cast<int>(pause.count()));
}
