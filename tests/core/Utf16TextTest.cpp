/*
 * Checks that Utf8ToUtf16 and Utf16ToUtf8 convert valid text both ways without change, and that
 * broken input becomes the replacement character instead of failing.
 */
#include "core/Utf16Text.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf16Text, ConvertsBothWaysAndReplacesWhatIsBroken)
{
    std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\xA7\xA0";
    std::u16string units = u"a\u00e9\u20ac\U0001F9E0";
    EXPECT_EQ(Utf8ToUtf16(text), units);
    EXPECT_EQ(Utf16ToUtf8(units), text);

    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD83E)) + u"x"), replacement + "x");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), replacement);
    EXPECT_EQ(Utf8ToUtf16("\xC3"), u"\uFFFD");
    // Each rejected byte gets its own replacement, so a bad three-byte sequence yields three and a
    // bad four-byte sequence yields four.
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF" "b"), u"\uFFFD\uFFFDb");
    EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(Utf8ToUtf16("\xF4\x90\x80\x80"), u"\uFFFD\uFFFD\uFFFD\uFFFD");
}

}
