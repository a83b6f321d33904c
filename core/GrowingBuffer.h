#pragma once

#include <cstddef>

// Bytes appended one piece after another on large-buffer memory, such as a
// download's body: the room doubles when it runs out, and from 2 MiB on it
// grows by remapping pages, so no byte is copied twice and the buffer never
// needs twice its size.
class GrowingBuffer
{
public:
    GrowingBuffer() = default;
    ~GrowingBuffer();
    GrowingBuffer(const GrowingBuffer&) = delete;
    GrowingBuffer& operator=(const GrowingBuffer&) = delete;

    // Room for `bytes` bytes in all, when there is less. Throws std::bad_alloc.
    void Reserve(std::size_t bytes);
    // Throws std::bad_alloc.
    void Append(const unsigned char* data, std::size_t length);

    // Brings in the memory of the next `bytes` bytes of the room left, so
    // that appending there later takes no page faults: for moments when the
    // writer would only wait.
    void Prefault(std::size_t bytes) noexcept;

    const unsigned char* Data() const { return memory; }
    std::size_t Size() const { return size; }
    std::size_t Capacity() const { return capacity; }

private:
    unsigned char* memory = nullptr;
    std::size_t size = 0;
    std::size_t capacity = 0;
    // The end of the memory already brought in by Prefault.
    std::size_t prefaulted = 0;
};
