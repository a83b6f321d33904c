/*
 * Decodes JPEG data from memory or a stdio stream through libjpeg. Each library step sits in its
 * own small function that sets the error manager's jump and reports a fatal error as false. The
 * public functions run these steps in the order the library needs: header, format and size checks,
 * start, scanlines, finish. They turn any false into the library's message through Fail. The
 * Decompressor owns the library object and its error manager, so a throw at any step still
 * releases it.
 */
#include "core/ImageBuffer.h"
#include "core/JpegCodec.h"
#include "core/JpegLibraryObject.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

// A decoded image may hold at most this many pixels: a damaged or hostile
// header cannot make us reserve gigabytes for what a few bytes claim.
const std::uint64_t kMaxDecodedPixels = std::uint64_t(1) << 26;

using Decompressor = JpegLibraryObject<jpeg_decompress_struct, jpeg_destroy_decompress>;

// Each of these returns false when the library reported a fatal error.

bool ReadMemoryHeader(jpeg_decompress_struct* info, JpegErrorManager* errors, const unsigned char* data,
                      unsigned long size)
{
    // setjmp returns nonzero when JumpOnFatalError longjmps back here, and the function then
    // reports the failure as false.
    if (setjmp(errors->jump))
        return false;
    jpeg_create_decompress(info);
    jpeg_mem_src(info, data, size);
    jpeg_read_header(info, TRUE);
    // Computing the output dimensions here makes output_width, output_height, output_components
    // and out_color_space valid for the checks the callers run before decompressing.
    jpeg_calc_output_dimensions(info);
    return true;
}

bool ReadFileHeader(jpeg_decompress_struct* info, JpegErrorManager* errors, FILE* file)
{
    if (setjmp(errors->jump))
        return false;
    jpeg_create_decompress(info);
    jpeg_stdio_src(info, file);
    jpeg_read_header(info, TRUE);
    jpeg_calc_output_dimensions(info);
    return true;
}

bool StartDecompress(jpeg_decompress_struct* info, JpegErrorManager* errors)
{
    if (setjmp(errors->jump))
        return false;
    jpeg_start_decompress(info);
    return true;
}

bool ReadScanlines(jpeg_decompress_struct* info, JpegErrorManager* errors, unsigned char** rows)
{
    if (setjmp(errors->jump))
        return false;
    // A source that cannot go on returns no rows; finishing then reports it.
    while (info->output_scanline < info->output_height) {
        // Each call writes into the row pointers from output_scanline on, so rows land in place
        // and in order however many one call returns.
        if (jpeg_read_scanlines(info, rows + info->output_scanline, info->output_height - info->output_scanline) == 0)
            break;
    }
    return true;
}

bool FinishDecompress(jpeg_decompress_struct* info, JpegErrorManager* errors)
{
    if (setjmp(errors->jump))
        return false;
    jpeg_finish_decompress(info);
    return true;
}

bool IsGray(const jpeg_decompress_struct& info)
{
    return info.output_components == 1 && info.out_color_space == JCS_GRAYSCALE;
}

bool IsRgb(const jpeg_decompress_struct& info)
{
    return info.output_components == 3 && info.out_color_space == JCS_RGB;
}

}

bool DecodeJpegImage(const unsigned char* data, int size, ImageBuffer* out)
{
    // INT_MAX as both bounds leaves only the 2^26-pixel limit to decide.
    return DecodeJpegWithin(data, size, INT_MAX, INT_MAX, out);
}

bool DecodeJpegWithin(const unsigned char* data, int size, int maxWidth, int maxHeight, ImageBuffer* out)
{
    if (!data || size <= 0)
        return false;
    Decompressor jpeg;
    if (!ReadMemoryHeader(&jpeg.info, &jpeg.errors, data, static_cast<unsigned long>(size)))
        jpeg.Fail();
    if (!IsRgb(jpeg.info) && !IsGray(jpeg.info))
        throw std::runtime_error("Unexpected image format.");
    // The product is taken in 64 bits, because two dimensions of 65536 give 2^32, which wraps to 0
    // in 32 bits. An 8192 x 8192 image, exactly 2^26 pixels, still passes.
    if (std::uint64_t(jpeg.info.output_width) * jpeg.info.output_height > kMaxDecodedPixels)
        throw std::runtime_error("JPEG image is too large.");
    // A few bytes of a progressive image can claim a size that takes seconds
    // to decode: the caller's bound is checked before any pixel is.
    if (jpeg.info.output_width > static_cast<JDIMENSION>(std::max(maxWidth, 0)) ||
        jpeg.info.output_height > static_cast<JDIMENSION>(std::max(maxHeight, 0)))
        throw std::runtime_error("JPEG image is larger than expected.");
    // The library converts grey and RGB alike straight into our pixel order,
    // with alpha 255.
    jpeg.info.out_color_space = JCS_EXT_BGRA;
    if (!StartDecompress(&jpeg.info, &jpeg.errors))
        jpeg.Fail();

    int width = static_cast<int>(jpeg.info.output_width);
    int height = static_cast<int>(jpeg.info.output_height);
    out->Resize(width, height);
    std::vector<unsigned char*> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[y] = out->pixels.data() + static_cast<std::size_t>(y) * width * 4;
    if (!ReadScanlines(&jpeg.info, &jpeg.errors, rows.data()))
        jpeg.Fail();
    if (!FinishDecompress(&jpeg.info, &jpeg.errors))
        jpeg.Fail();
    return true;
}

bool DecodeJpeg(const unsigned char* data, int size, ImageBuffer* out)
{
    return DecodeJpegImage(data, size, out);
}

void ReadGrayJpegFile(FILE* file, unsigned char* out, int width, int height)
{
    if (!file)
        throw std::invalid_argument("No JPEG file to read.");
    Decompressor jpeg;
    if (!ReadFileHeader(&jpeg.info, &jpeg.errors, file))
        jpeg.Fail();
    if (!IsGray(jpeg.info))
        throw std::runtime_error("Unexpected image format.");
    // Negative sizes are refused before the cast to JDIMENSION, where -1 would become a huge
    // unsigned value.
    if (width < 0 || height < 0 || jpeg.info.output_width != static_cast<JDIMENSION>(width) ||
        jpeg.info.output_height != static_cast<JDIMENSION>(height))
        throw std::runtime_error("Unexpected image size.");
    if (!StartDecompress(&jpeg.info, &jpeg.errors))
        jpeg.Fail();
    std::vector<unsigned char*> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[y] = out + static_cast<std::size_t>(y) * width;
    if (!ReadScanlines(&jpeg.info, &jpeg.errors, rows.data()))
        jpeg.Fail();
    if (!FinishDecompress(&jpeg.info, &jpeg.errors))
        jpeg.Fail();
}
