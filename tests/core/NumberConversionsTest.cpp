/*
 * Checks that StringToInt and StringToDouble read the number at the start of a string after
 * whitespace, give 0 when there is none, clamp values out of range, and ignore the process locale.
 */
#include "core/NumberConversions.h"

#include "support/ScopedDecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

TEST(NumberConversions, StringToIntReadsTheLeadingNumber)
{
    struct Case
    {
        const char* text;
        int value;
    };
    // Reading stops at the first character that cannot continue the number: "3.9" gives 3 and
    // "0x10" gives 0. "- 4" gives 0 because the sign must touch a digit. Overflow clamps to the
    // int limits.
    const Case cases[] = {
        {"42", 42}, {" \t\n-17x", -17}, {"+5", 5}, {"3.9", 3}, {"0x10", 0}, {"", 0}, {"abc", 0}, {"- 4", 0},
        {"2147483647", INT_MAX}, {"2147483648", INT_MAX}, {"-99999999999999999999", INT_MIN},
        {"4294967296", INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringToInt(c.text), c.value) << c.text;
}

TEST(NumberConversions, StringToDoubleReadsTheLongestNumber)
{
    struct Case
    {
        const char* text;
        double value;
    };
    // Only '.' is a decimal point, so "1,5" reads 1. Hex floats are accepted, so "0x1p3" is 1
    // times 2 to the 3rd, which is 8. "1e400" overflows to HUGE_VAL.
    const Case cases[] = {
        {"0.025", 0.025}, {"  -1.5e3z", -1500}, {"+.5", 0.5}, {"1,5", 1}, {",5", 0}, {"", 0}, {"abc", 0},
        {"0x1p3", 8}, {"1e400", HUGE_VAL}, {"-inf", -HUGE_VAL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringToDouble(c.text), c.value) << c.text;
    // NaN never compares equal, so it is checked with isnan.
    EXPECT_TRUE(std::isnan(StringToDouble("nan")));
}

TEST(NumberConversions, DecimalCommaLocaleChangesNothing)
{
    // Under a decimal-comma locale, results must match the ones above.
    ScopedDecimalCommaLocale german;
    if (!german.Active())
        GTEST_SKIP() << "no German locale could be compiled";
    EXPECT_EQ(StringToDouble("0.025"), 0.025);
    EXPECT_EQ(StringToDouble("1,5"), 1);
    // The dot is not read as a thousands separator here, so "1.000" gives 1.
    EXPECT_EQ(StringToInt("1.000"), 1);
}
