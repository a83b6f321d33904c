#pragma once

#include "platform/Clipboard.h"
#include "platform/MouseCursor.h"
#include "platform/UrlLauncher.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A clipboard for tests that keeps every bitmap and text put on it. It
// offers the text put last (or set by the test) until a bitmap replaces it.
class RecordingClipboard : public Clipboard
{
public:
    void PutBitmap(std::vector<unsigned char> packedBitmap) override
    {
        bitmaps.push_back(std::move(packedBitmap));
        offered.reset();
    }
    void PutText(const std::string& text) override
    {
        texts.push_back(text);
        offered = text;
    }
    bool HasText() override { return offered.has_value(); }
    std::string GetText() override { return offered.value_or(std::string()); }

    std::vector<std::vector<unsigned char>> bitmaps;
    std::vector<std::string> texts;
    std::optional<std::string> offered;
};

// A mouse cursor for tests that keeps every shape set.
class RecordingMouseCursor : public MouseCursor
{
public:
    void Set(CursorShape shape) override { shapes.push_back(shape); }

    std::vector<CursorShape> shapes;
};

// A launcher for tests that keeps every address it is asked to open, and
// each address's failure report, which a test runs to play an opener that
// gives up later.
class RecordingUrlLauncher : public UrlLauncher
{
public:
    void Open(const std::string& url, std::function<void()> failed) override
    {
        opened.push_back(url);
        failures.push_back(std::move(failed));
    }

    std::vector<std::string> opened;
    std::vector<std::function<void()>> failures;
};

// A desktop without a browser.
class RefusingUrlLauncher : public UrlLauncher
{
public:
    void Open(const std::string&, std::function<void()> failed) override { failed(); }
};
