#pragma once

#include <memory>
#include <string>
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
    // Replaces the contents with UTF-8 text exactly as given: no terminating
    // zero is added and line ends stay as they are.
    virtual void PutText(const std::string& text) = 0;
    // Whether the clipboard offers text now.
    virtual bool HasText() = 0;
    // The text on the clipboard; empty when it offers none.
    virtual std::string GetText() = 0;
};

// Where there is no desktop clipboard: whatever is put on it is dropped, and
// it never offers text.
class NoClipboard : public Clipboard
{
public:
    void PutBitmap(std::vector<unsigned char> packedBitmap) override;
    void PutText(const std::string& text) override;
    bool HasText() override;
    std::string GetText() override;
};

// The clipboard the program uses; none until one is installed.
Clipboard& GetClipboard();
void SetClipboard(std::shared_ptr<Clipboard> clipboard);
