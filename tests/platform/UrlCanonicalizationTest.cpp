/*
 * Checks that CanonicalizeUrl percent-escapes blanks, control bytes, bytes above ASCII and
 * characters that cannot stand in a URL, keeps the delimiters and valid escapes, turns a lone '%'
 * into %25, and leaves its own output unchanged.
 */
#include "platform/UrlCanonicalization.h"

#include <gtest/gtest.h>

TEST(UrlCanonicalization, EscapesOnlyWhatCannotStandInAUrl)
{
    struct Case
    {
        const char* url;
        const char* canonical;
    };
    const Case cases[] = {
        {"http://example.org/a/b?x=1&y=2#top", "http://example.org/a/b?x=1&y=2#top"},
        {"http://example.org/gene search?q=a b", "http://example.org/gene%20search?q=a%20b"},
        {"http://example.org/\"<x>\"|{}^`\\", "http://example.org/%22%3Cx%3E%22%7C%7B%7D%5E%60%5C"},
        {"http://example.org/%41%zz%", "http://example.org/%41%25zz%25"},
        {"http://example.org/\xc3\xa9\t", "http://example.org/%C3%A9%09"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CanonicalizeUrl(c.url), c.canonical) << c.url;
        EXPECT_EQ(CanonicalizeUrl(CanonicalizeUrl(c.url)), c.canonical) << c.url;
    }
}
