/*
 * Encodes grey pixels as a JPEG into a stdio stream through libjpeg. Each library step runs in its
 * own function that sets the error manager's jump and returns false on a fatal error, and
 * WriteGrayJpegFile turns that false into a thrown message. The Compressor releases the library
 * object on every path.
 */
#include "core/JpegCodec.h"
#include "core/JpegLibraryObject.h"

#include <stdexcept>

namespace {

const int kQuality = 80;

using Compressor = JpegLibraryObject<jpeg_compress_struct, jpeg_destroy_compress>;

bool StartCompress(jpeg_compress_struct* info, JpegErrorManager* errors, FILE* file, int width, int height)
{
    if (setjmp(errors->jump))
        return false;
    jpeg_create_compress(info);
    jpeg_stdio_dest(info, file);
    info->image_width = static_cast<JDIMENSION>(width);
    info->image_height = static_cast<JDIMENSION>(height);
    info->input_components = 1;
    info->in_color_space = JCS_GRAYSCALE;
    // jpeg_set_defaults reads in_color_space, so it must follow the settings above. The quality
    // call then rescales the default tables, with TRUE limiting them to baseline values.
    jpeg_set_defaults(info);
    jpeg_set_quality(info, kQuality, TRUE);
    jpeg_start_compress(info, TRUE);
    return true;
}

bool WriteScanline(jpeg_compress_struct* info, JpegErrorManager* errors, const unsigned char* row)
{
    if (setjmp(errors->jump))
        return false;
    JSAMPROW rows[1] = {const_cast<unsigned char*>(row)};
    jpeg_write_scanlines(info, rows, 1);
    return true;
}

bool FinishCompress(jpeg_compress_struct* info, JpegErrorManager* errors)
{
    if (setjmp(errors->jump))
        return false;
    jpeg_finish_compress(info);
    return true;
}

}

void WriteGrayJpegFile(FILE* file, const unsigned char* pixels, int width, int height)
{
    if (!file)
        throw std::invalid_argument("No JPEG file to write.");
    Compressor jpeg;
    if (!StartCompress(&jpeg.info, &jpeg.errors, file, width, height))
        jpeg.Fail();
    for (int y = 0; y < height; ++y) {
        // Rows are taken as packed runs of width bytes and written one at a time, each through its
        // own jump point.
        if (!WriteScanline(&jpeg.info, &jpeg.errors, pixels + static_cast<std::size_t>(y) * width))
            jpeg.Fail();
    }
    if (!FinishCompress(&jpeg.info, &jpeg.errors))
        jpeg.Fail();
}
