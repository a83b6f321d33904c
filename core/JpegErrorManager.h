#pragma once

// clang-format off
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

// The library's standard error manager with its fatal-error routine
// replaced: the routine keeps the library's formatted message and jumps
// back to the setjmp in `jump`. Only functions that own no object with a
// destructor may set `jump`, so the jump skips no C++ clean-up.
struct JpegErrorManager
{
    // First, so that the library's pointer to it points to the whole.
    jpeg_error_mgr standard;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Fills `manager` and returns the pointer that the library's `err` field takes.
jpeg_error_mgr* InitJpegErrorManager(JpegErrorManager* manager);
