#include "atlas/UrlTemplate.h"

#include <boost/format.hpp>
#include <gtest/gtest.h>

TEST(UrlTemplate, BaseFillsPlaceholderOneAndTheRestMoveDown)
{
    struct Case
    {
        const char* urlTemplate;
        const char* filled;
    };
    const Case cases[] = {
        {"%1%/search?gene=%2%&page=%3%", "http://a.org/search?gene=%1%&page=%2%"},
        {"%1%/x/%2%/y/%2%", "http://a.org/x/%1%/y/%1%"},
        {"%1%/gap/%3%", "http://a.org/gap/%2%"},
        {"%1%/only", "http://a.org/only"},
        {"%1%/full=100%%", "http://a.org/full=100%"},
        {"%1%/%12%", "http://a.org/%11%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillUrlTemplateBase(c.urlTemplate, "http://a.org"), c.filled) << c.urlTemplate;
}

TEST(UrlTemplate, MalformedTemplatesThrowTheFormatError)
{
    // The long numbers stand for damaged files: read naively they overflow,
    // ask for billions of arguments or gigabytes of padding. A '%' as the
    // fill of a tabulation makes the format library write past its table.
    const char* const templates[] = {
        "%1%/%s", "%1%/50%", "%1%/%99999999999%", "%1%/%1000%", "%1%/%2$999999999s", "%1%/%|2$1000000000t|",
        "%1%/%T%%d", "%1%/a%-3T%%x%2%",
    };
    for (const char* urlTemplate : templates)
        EXPECT_THROW(FillUrlTemplateBase(urlTemplate, "http://a.org"), boost::io::format_error) << urlTemplate;
}
