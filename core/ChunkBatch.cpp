#include "core/ChunkBatch.h"

ChunkBatch::ChunkBatch(bool keepsBytes) : keepsBytes(keepsBytes) {}

void ChunkBatch::Add(const unsigned char* chunk, int length)
{
    if (lengths.empty()) {
        firstAdded = Clock::now();
        // Once, and only for an answer with a body: the buffer is then
        // reused by every batch of the transfer.
        if (keepsBytes && bytes.capacity() == 0)
            bytes.reserve(kMostBytes);
    }
    if (keepsBytes)
        bytes.insert(bytes.end(), chunk, chunk + length);
    lengths.push_back(length);
    byteCount += static_cast<std::size_t>(length);
}

void ChunkBatch::Clear()
{
    bytes.clear();
    lengths.clear();
    byteCount = 0;
}
