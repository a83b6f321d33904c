#pragma once

#include <memory>
#include <vector>

// The desktop's clipboard. GUI thread only.
class Clipboard
{
public:
    virtual ~Clipboard() = default;
    // Replaces the clipboard's contents with a bitmap given as a packed
    // device-independent bitmap: the 40-byte little-endian information
    // header, its colour table, then bottom-up rows padded to 32 bits.
    virtual void PutBitmap(std::vector<unsigned char> packedBitmap) = 0;
};

// Where there is no desktop clipboard: the bitmap is dropped.
class NoClipboard : public Clipboard
{
public:
    void PutBitmap(std::vector<unsigned char> packedBitmap) override;
};

// The clipboard the program uses; none until one is installed.
Clipboard& GetClipboard();
void SetClipboard(std::shared_ptr<Clipboard> clipboard);
