#pragma once

#include <string>

// Where a window shows a one-line message to the user: the main frame's
// status bar.
class StatusTextSink
{
public:
    virtual ~StatusTextSink() = default;

    // UTF-8.
    virtual void ShowStatusText(const std::string& text) = 0;
};
