#pragma once

#include <cstdio>

struct ImageBuffer;

// JPEG decoding and encoding through libjpeg. A fatal library error (not a
// JPEG, corrupt data, a failed write) throws std::runtime_error with the
// library's message; the library's objects are always released.

// Decodes a grey or RGB JPEG held in memory. False, with `out` untouched,
// when there are no bytes; otherwise true. Throws "Unexpected image format."
// for any other colour layout (CMYK, for one) and "JPEG image is too large."
// for an image of more than 2^26 pixels. Bytes past `data + size` are never
// read: a truncated image decodes as far as it goes.
bool DecodeJpegImage(const unsigned char* data, int size, ImageBuffer* out);
// The same as DecodeJpegImage.
bool DecodeJpeg(const unsigned char* data, int size, ImageBuffer* out);
// DecodeJpegImage for bytes that should hold at most maxWidth x maxHeight
// pixels: a larger image throws "JPEG image is larger than expected." as soon
// as its header is read, before any pixel is decoded, with `out` untouched.
bool DecodeJpegWithin(const unsigned char* data, int size, int maxWidth, int maxHeight, ImageBuffer* out);

// Decodes a grey JPEG from an open stream into `out`, which holds width x
// height bytes, rows from the top. Throws "Unexpected image format." for a
// colour image and "Unexpected image size." for any other size.
void ReadGrayJpegFile(FILE* file, unsigned char* out, int width, int height);

// Encodes width x height grey bytes, rows from the top, as a baseline JPEG
// of quality 80 into an open stream.
void WriteGrayJpegFile(FILE* file, const unsigned char* pixels, int width, int height);
