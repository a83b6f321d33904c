#pragma once

#include <wx/timer.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

// Opens web pages in the browser one at a time with a pause between two, so
// that the browser is not handed a burst; the window keeps working during
// the pauses. Pages still waiting when the opener goes are not opened.
class PacedPageOpener : private wxTimer
{
public:
    explicit PacedPageOpener(std::chrono::milliseconds pause);
    ~PacedPageOpener() override;

    // The first page opens now unless earlier pages still wait, in which
    // case these follow them.
    void Open(const std::vector<std::string>& urls);

private:
    void Notify() override;
    void OpenNext();

    std::chrono::milliseconds pause;
    std::deque<std::string> waiting;
};
