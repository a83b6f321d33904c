/*
 * Tests the JPEG functions on images written into a temporary folder by a Python fixture script.
 * DecodeJpegImage gives four-byte BGRA pixels with opaque alpha that match reference raw files,
 * and DecodeJpegWithin refuses images over a size bound. ReadGrayJpegFile fills a caller's buffer
 * of an exact size. WriteGrayJpegFile writes a baseline greyscale file that reads back close to
 * its input. Failures are checked by their exact messages, and a refused decode must leave the
 * output buffer as it was.
 */
#include "core/ImageBuffer.h"
#include "core/JpegCodec.h"

#include "support/Fixtures.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class JpegCodec : public testing::Test
{
protected:
    // The script gets the folder as its argument, and a nonzero exit fails setup before any test
    // body runs.
    void SetUp() override { ASSERT_EQ(RunFixtureScript("jpeg_images.py", {folder.Path().string()}), 0); }

    std::string Read(const std::string& name) { return ReadWholeFile(folder / name); }

    // Decodes from a heap copy of exactly the file's size, so that a read
    // past the end is caught.
    bool Decode(const std::string& bytes, ImageBuffer* out)
    {
        std::unique_ptr<unsigned char[]> copy(new unsigned char[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), copy.get());
        return DecodeJpegImage(copy.get(), static_cast<int>(bytes.size()), out);
    }

    std::string ErrorOfDecode(const std::string& name)
    {
        ImageBuffer image;
        try {
            Decode(Read(name), &image);
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        // An empty string means nothing was thrown, so an expected message shows a clear mismatch.
        return "";
    }

    std::string ErrorOfGrayRead(const std::string& name, int width, int height)
    {
        FILE* file = std::fopen((folder / name).c_str(), "rb");
        std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height);
        std::string message;
        try {
            ReadGrayJpegFile(file, pixels.data(), width, height);
        } catch (const std::runtime_error& error) {
            message = error.what();
        }
        // Closing after the try releases the file whether or not the read threw.
        std::fclose(file);
        return message;
    }

    TemporaryFolder folder;
};

TEST_F(JpegCodec, DecodesGreyRgbAndProgressiveImagesToBgra)
{
    struct Case
    {
        std::string name;
        int width;
        int height;
        int components;
    };
    for (const Case& c : {Case{"grey", 40, 30, 1}, Case{"rgb", 33, 17, 3}, Case{"progressive", 50, 40, 3}}) {
        ImageBuffer image;
        ASSERT_TRUE(Decode(Read(c.name + ".jpg"), &image)) << c.name;
        ASSERT_EQ(image.width, c.width) << c.name;
        ASSERT_EQ(image.height, c.height) << c.name;
        // Four bytes per pixel whatever the source, so the 40 by 30 grey image gives 4800 bytes.
        ASSERT_EQ(image.pixels.size(), std::size_t(c.width) * c.height * 4) << c.name;
        std::string expected = Read(c.name + ".raw");
        ASSERT_EQ(expected.size(), std::size_t(c.width) * c.height * c.components);
        int worst = 0;
        for (std::size_t i = 0; i < std::size_t(c.width) * c.height; ++i) {
            const unsigned char* bgra = &image.pixels[i * 4];
            const auto* source = reinterpret_cast<const unsigned char*>(expected.data() + i * c.components);
            unsigned char red = source[0];
            // A grey source has one byte per pixel, which is compared against all three colour
            // channels.
            unsigned char green = c.components == 3 ? source[1] : red;
            unsigned char blue = c.components == 3 ? source[2] : red;
            // In BGRA order index 0 is blue and 2 is red, and the largest channel difference
            // across the image is kept.
            worst = std::max({worst, std::abs(bgra[0] - blue), std::abs(bgra[1] - green), std::abs(bgra[2] - red)});
            // Every pixel must be fully opaque.
            ASSERT_EQ(bgra[3], 255) << c.name << " pixel " << i;
        }
        EXPECT_LE(worst, 1) << c.name << ": the same pixels as PIL decodes";
    }
}

TEST_F(JpegCodec, RefusesOtherLayoutsAndDamagedData)
{
    EXPECT_EQ(ErrorOfDecode("cmyk.jpg"), "Unexpected image format.");
    // The grey reader refuses the cmyk fixture as the decoder does, and it also refuses the colour
    // image.
    EXPECT_EQ(ErrorOfGrayRead("cmyk.jpg", 20, 10), "Unexpected image format.");
    EXPECT_EQ(ErrorOfGrayRead("rgb.jpg", 33, 17), "Unexpected image format.");
    // The requested dimensions are swapped against the 100 by 50 image, so the size check fails,
    // not the format check.
    EXPECT_EQ(ErrorOfGrayRead("grey_100x50.jpg", 50, 100), "Unexpected image size.");
    EXPECT_EQ(ErrorOfDecode("not_a_jpeg.bin"), "Not a JPEG file: starts with 0x47 0x49");
    EXPECT_EQ(ErrorOfGrayRead("not_a_jpeg.bin", 1, 1), "Not a JPEG file: starts with 0x47 0x49");
    EXPECT_EQ(ErrorOfDecode("huge.jpg"), "JPEG image is too large.");

    ImageBuffer untouched;
    untouched.Resize(2, 3);
    std::string grey = Read("grey.jpg");
    // Null data or a zero length returns false without throwing, and the 2 by 3 buffer keeps its
    // 24 bytes.
    EXPECT_FALSE(DecodeJpeg(nullptr, 10, &untouched));
    EXPECT_FALSE(DecodeJpeg(reinterpret_cast<const unsigned char*>(grey.data()), 0, &untouched));
    EXPECT_EQ(untouched.width, 2);
    EXPECT_EQ(untouched.pixels.size(), 24u);
}

TEST_F(JpegCodec, ABoundRefusesLargerImagesFromTheirHeaderAlone)
{
    const std::string grey = Read("grey_100x50.jpg");
    const auto* bytes = reinterpret_cast<const unsigned char*>(grey.data());
    struct Case
    {
        int maxWidth;
        int maxHeight;
        bool decodes;
    };
    // Limits equal to the image pass, limits one pixel short in either direction fail, and
    // negative limits refuse this image.
    for (const Case& c : {Case{100, 50, true}, Case{1024, 1024, true}, Case{99, 50, false}, Case{100, 49, false},
                          Case{-1, -1, false}}) {
        SCOPED_TRACE(std::to_string(c.maxWidth) + " x " + std::to_string(c.maxHeight));
        ImageBuffer image;
        image.Resize(2, 3);
        if (c.decodes) {
            EXPECT_TRUE(DecodeJpegWithin(bytes, static_cast<int>(grey.size()), c.maxWidth, c.maxHeight, &image));
            EXPECT_EQ(image.width, 100);
            EXPECT_EQ(image.height, 50);
            continue;
        }
        try {
            DecodeJpegWithin(bytes, static_cast<int>(grey.size()), c.maxWidth, c.maxHeight, &image);
            ADD_FAILURE() << "decoded";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "JPEG image is larger than expected.");
        }
        // Not a pixel reached the buffer.
        EXPECT_EQ(image.width, 2);
        EXPECT_EQ(image.pixels.size(), 24u);
    }
}

TEST_F(JpegCodec, TruncatedImagesDecodeAsFarAsTheyGo)
{
    std::string rgb = Read("rgb.jpg");
    // The offset of that two-byte marker splits the file: the first three cuts fall after it and
    // the last cut falls 10 bytes before it.
    std::size_t scan = rgb.find("\xff\xda");
    ASSERT_NE(scan, std::string::npos);
    // Cuts 20 bytes past the marker, halfway to the end and 2 bytes short of the end must all
    // still decode at the full 33 by 17.
    for (std::size_t length : {scan + 20, (scan + rgb.size()) / 2, rgb.size() - 2}) {
        ImageBuffer image;
        EXPECT_TRUE(Decode(rgb.substr(0, length), &image)) << length;
        EXPECT_EQ(image.width, 33) << length;
        EXPECT_EQ(image.height, 17) << length;
    }
    ImageBuffer image;
    EXPECT_THROW(Decode(rgb.substr(0, scan - 10), &image), std::runtime_error) << "cut inside the header";
}

TEST_F(JpegCodec, ReadsTheGreyFileThatItWrites)
{
    ImageBuffer decoded;
    ASSERT_TRUE(Decode(Read("grey.jpg"), &decoded));
    std::vector<unsigned char> grey(40 * 30);
    FILE* file = std::fopen((folder / "grey.jpg").c_str(), "rb");
    ReadGrayJpegFile(file, grey.data(), 40, 30);
    std::fclose(file);
    // The grey reader and the BGRA decoder agree on the first and last pixel, since blue holds the
    // grey value.
    EXPECT_EQ(grey[0], decoded.pixels[0]);
    EXPECT_EQ(grey[39 + 29 * 40], decoded.pixels[(39 + 29 * 40) * 4]);

    const int width = 37, height = 23;
    std::vector<unsigned char> pixels(width * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[y * width + x] = static_cast<unsigned char>(x * 6 + y * 2);
    std::string path = (folder / "written.jpg").string();
    file = std::fopen(path.c_str(), "wb");
    WriteGrayJpegFile(file, pixels.data(), width, height);
    std::fclose(file);
    std::string written = ReadWholeFile(path);
    EXPECT_NE(written.find("\xff\xc0"), std::string::npos) << "baseline frame";

    std::vector<unsigned char> back(width * height);
    file = std::fopen(path.c_str(), "rb");
    ReadGrayJpegFile(file, back.data(), width, height);
    std::fclose(file);
    int worst = 0;
    double total = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        worst = std::max(worst, std::abs(pixels[i] - back[i]));
        total += std::abs(pixels[i] - back[i]);
    }
    EXPECT_LE(worst, 24) << "lossy at quality 80, but close";
    // On top of the worst pixel, the mean absolute difference must stay at or below 4.
    EXPECT_LE(total / pixels.size(), 4.0);
}

TEST_F(JpegCodec, AFailedWriteThrowsTheLibraryMessage)
{
    std::vector<unsigned char> noise(256 * 256);
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<unsigned char>(i * 7919 % 251);
    std::string path = folder.Write("read-only.jpg", "").string();
    // Opened for reading only, so the encoder's writes to it fail.
    FILE* file = std::fopen(path.c_str(), "rb");
    try {
        WriteGrayJpegFile(file, noise.data(), 256, 256);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        // The message is the JPEG library's own error text, passed through unchanged.
        EXPECT_STREQ(error.what(), "Output file write error --- out of disk space?");
    }
    // Closing after the try releases the handle whether or not the write threw.
    std::fclose(file);
}

}
