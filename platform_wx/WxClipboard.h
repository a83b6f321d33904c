#pragma once

#include "platform/Clipboard.h"

// The desktop clipboard through wx: a bitmap goes on it as a wx bitmap,
// which GTK offers to other programs as an image; text goes on it as text.
class WxClipboard : public Clipboard
{
public:
    void PutBitmap(std::vector<unsigned char> packedBitmap) override;
    void PutText(const std::string& text) override;
    bool HasText() override;
    std::string GetText() override;
};
