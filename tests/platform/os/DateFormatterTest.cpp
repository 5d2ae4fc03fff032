#include "platform/os/DateFormatter.h"

#include <gtest/gtest.h>

namespace {

using os::DateFormatter;

// 2024-02-29 13:05:09 UTC.
const DateFormatter::Date kLeapDay = DateFormatter::fromMillis(1709211909000.0);

TEST(DateFormatterTest, FormatsAndReadsBackInUtc)
{
    DateFormatter f("yyyy-MM-dd HH:mm:ss", { .utc = true });
    ASSERT_TRUE(f.isValid());
    EXPECT_EQ(f.format(kLeapDay), "2024-02-29 13:05:09");
    EXPECT_EQ(f.parse("2024-02-29 13:05:09"), kLeapDay);
    EXPECT_EQ(DateFormatter::format(kLeapDay, "M月d日", { .rootLocale = true, .utc = true }), "2月29日");
}

TEST(DateFormatterTest, WholeReadingRejectsTrailingTextAndStrictRejectsRollOver)
{
    DateFormatter lenient("yyyy-MM-dd", { .utc = true });
    EXPECT_FALSE(lenient.parse("2024-02-29 and more").has_value());
    EXPECT_TRUE(lenient.parse("2024-02-29 and more", false).has_value());
    EXPECT_FALSE(lenient.parse("").has_value());
    EXPECT_FALSE(lenient.parse("abc", false).has_value());
    // February 30th rolls over to March 1st only when reading is lenient.
    EXPECT_EQ(lenient.format(*lenient.parse("2023-02-29")), "2023-03-01");
    DateFormatter strict("yyyy-MM-dd", { .utc = true, .lenient = false });
    EXPECT_FALSE(strict.parse("2023-02-29").has_value());
}

} // namespace
