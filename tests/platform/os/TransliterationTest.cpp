// Pinyin for sorting names: Chinese to unaccented Latin letters, other text
// passing through with its accents taken off.

#include "platform/os/Transliteration.h"

#include "support/EnvironmentTest.h"

#include <string>

namespace {

using TransliterationTest = testing_support::EnvironmentTest;

TEST_F(TransliterationTest, ChineseBecomesPinyinAndAccentsGo)
{
    struct Case {
        const char* text;
        const char* latin;
    };
    const Case cases[] = {
        { "王思雨", "wang si yu" },
        { "陈老师", "chen lao shi" },
        { "Émile", "Emile" },
        { "zoë", "zoe" },
        { "Anna", "Anna" },
        { "138 0000", "138 0000" },
        { "", "" },
        { "李Lei", "li Lei" },
    };
    for (const auto& c : cases) {
        auto latin = os::mandarinToLatin(c.text);
        ASSERT_TRUE(latin) << c.text;
        EXPECT_EQ(*latin, c.latin) << c.text;
    }
}

} // namespace
