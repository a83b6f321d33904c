#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

// The chunks a transfer collects between two trips to the GUI thread: their
// lengths in order and, when the transfer streams, their bytes. A batch goes
// out when the next chunk would take it past kMostBytes (kMostCountedBytes
// for a batch of lengths only, which holds no memory for them), when the
// answer ends, or once its first chunk is kLongestHold old, so a slow link
// still reports promptly.
class ChunkBatch
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::size_t kMostBytes = 256 * 1024;
    static constexpr std::size_t kMostCountedBytes = 4 * 1024 * 1024;
    static constexpr std::chrono::milliseconds kLongestHold{50};

    // A batch of lengths only, for a transfer that keeps the bytes itself.
    explicit ChunkBatch(bool keepsBytes);

    bool IsEmpty() const { return lengths.empty(); }
    bool HasRoomFor(int length) const
    {
        return byteCount + static_cast<std::size_t>(length) <= (keepsBytes ? kMostBytes : kMostCountedBytes);
    }

    // `chunk` is ignored by a batch of lengths only.
    void Add(const unsigned char* chunk, int length);

    // How long the batch may still wait to go out; zero or less when it is
    // due. Only for a batch that is not empty.
    Clock::duration TimeLeft() const { return kLongestHold - (Clock::now() - firstAdded); }

    // The chunks back to back, or null for a batch of lengths only.
    const unsigned char* Bytes() const { return keepsBytes ? bytes.data() : nullptr; }
    const std::vector<int>& Lengths() const { return lengths; }

    void Clear();

private:
    bool keepsBytes;
    std::vector<unsigned char> bytes;
    std::vector<int> lengths;
    std::size_t byteCount = 0;
    Clock::time_point firstAdded;
};
