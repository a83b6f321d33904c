/*
 * Checks that SplitString groups quoted text and always replaces its output, and that
 * ParseUnsigned clamps large values to 32 bits and throws with the input as the message. It also
 * checks that UTF-8 and wide text round-trip, that malformed input gives empty text, and that
 * ToLower changes ASCII letters only.
 */
#include "core/TextHelpers.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(TextHelpers, SplitStringHonoursQuotes)
{
    struct Case
    {
        std::string text;
        std::vector<std::string> tokens;
    };
    // Quotes group text with separators and are dropped, even in mid-token. An unclosed quote runs
    // to the end. Empty input or a trailing comma gives an empty token.
    const Case cases[] = {
        {"a,\"b,c\",,d", {"a", "b,c", "", "d"}},
        {"", {""}},
        {"a,", {"a", ""}},
        {"\"open,quote,d", {"open,quote,d"}},
        {"x\"y\"z", {"xyz"}},
    };
    for (const Case& c : cases) {
        // Starting from "stale" shows that SplitString replaces the vector's contents instead of
        // appending to them.
        std::vector<std::string> tokens = {"stale"};
        SplitString(c.text, &tokens, ',');
        EXPECT_EQ(tokens, c.tokens) << c.text;
    }
}

TEST(TextHelpers, ParseUnsignedKeepsThirtyTwoBitResults)
{
    struct Case
    {
        const char* text;
        unsigned long value;
    };
    // "-1" wraps to the 32-bit maximum, and larger values clamp to it. Leading spaces and '+' are
    // accepted.
    const Case cases[] = {
        {"0", 0}, {"42", 42}, {"  7", 7}, {"+5", 5}, {"-1", 4294967295ul},
        {"4294967295", 4294967295ul}, {"4294967296", 4294967295ul}, {"99999999999999999999999", 4294967295ul},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseUnsigned(c.text), c.value) << c.text;

    // Anything other than an optional sign followed only by digits is rejected, including a
    // trailing space.
    for (const char* bad : {"", "12a", " ", "-", "1 ", "0x10", "a"}) {
        try {
            ParseUnsigned(bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), bad);
        }
    }
}

TEST(TextHelpers, WideTextRoundTripsAndRejectsBrokenUtf8)
{
    for (const std::string text : {"", "plain", "Grüße", "日本語", "\xf0\x9f\xa7\xa0 brain"})
        EXPECT_EQ(WideToUtf8(Utf8ToWide(text)), text);
    // Each of the five characters takes one wide unit.
    EXPECT_EQ(Utf8ToWide("Grüße").size(), 5u);
    EXPECT_EQ(Utf8ToWide(nullptr), L"");
    // A malformed byte sequence yields empty text rather than a partial conversion.
    for (const char* broken : {"\xc3", "\xc0\xaf", "a\xff", "\xed\xa0\x80"})
        EXPECT_EQ(Utf8ToWide(broken), L"") << broken;
    EXPECT_EQ(WideToUtf8(std::wstring(1, static_cast<wchar_t>(0xd800))), "");
}

TEST(TextHelpers, ToLowerChangesAsciiLettersOnly)
{
    // Only ASCII letters change. Ä, digits and punctuation stay as they are.
    EXPECT_EQ(ToLower("Cerebral CORTEX, Ä 1"), "cerebral cortex, Ä 1");
}
