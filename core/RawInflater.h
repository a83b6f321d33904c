#pragma once

#include <zlib.h>

#include <cstring>

// A raw deflate stream (no zlib or gzip wrapper) that ends with its owner;
// inflateEnd ignores one whose initialisation failed.
struct RawInflater
{
    RawInflater() { std::memset(&stream, 0, sizeof stream); }
    ~RawInflater() { inflateEnd(&stream); }
    RawInflater(const RawInflater&) = delete;
    RawInflater& operator=(const RawInflater&) = delete;

    // False when zlib could not set the stream up.
    bool Start() { return inflateInit2(&stream, -MAX_WBITS) == Z_OK; }

    z_stream stream;
};
