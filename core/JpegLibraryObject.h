#pragma once

#include "core/JpegErrorManager.h"

#include <cstring>
#include <stdexcept>

// A compressor or decompressor of the library with its error manager,
// destroyed on every path. The library itself is called only from functions
// that set the error manager's jump and own nothing with a destructor.
template <class Info, void (*Destroy)(Info*)>
class JpegLibraryObject
{
public:
    JpegLibraryObject()
    {
        std::memset(&info, 0, sizeof info);
        info.err = InitJpegErrorManager(&errors);
    }
    ~JpegLibraryObject() { Destroy(&info); }
    JpegLibraryObject(const JpegLibraryObject&) = delete;
    JpegLibraryObject& operator=(const JpegLibraryObject&) = delete;

    // Throws the message of the library's fatal error.
    [[noreturn]] void Fail() const { throw std::runtime_error(errors.message); }

    Info info;
    JpegErrorManager errors;
};
