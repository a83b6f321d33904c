#pragma once

#include "platform/Clipboard.h"
#include "platform/MouseCursor.h"
#include "platform/UrlLauncher.h"

#include <string>
#include <vector>

// A clipboard for tests that keeps every bitmap put on it.
class RecordingClipboard : public Clipboard
{
public:
    void PutBitmap(std::vector<unsigned char> packedBitmap) override { bitmaps.push_back(std::move(packedBitmap)); }

    std::vector<std::vector<unsigned char>> bitmaps;
};

// A mouse cursor for tests that keeps every shape set.
class RecordingMouseCursor : public MouseCursor
{
public:
    void Set(CursorShape shape) override { shapes.push_back(shape); }

    std::vector<CursorShape> shapes;
};

// A launcher for tests that keeps every address it is asked to open.
class RecordingUrlLauncher : public UrlLauncher
{
public:
    bool Open(const std::string& url) override
    {
        opened.push_back(url);
        return true;
    }

    std::vector<std::string> opened;
};
