/*
 * Parses quoted key and value entries from text and checks lookups, escapes, comments and the
 * point where reading stops.
 */
#include "platform/os/StringTable.h"

#include <gtest/gtest.h>

TEST(StringTableTest, ReadsEntriesCommentsAndEscapes)
{
    // Four entries give a size of 3, because the repeated key replaces its earlier value.
    auto table = os::StringTable::parse("/* header\n comment */\n"
                                        "\"ok\" = \"好的\";  // trailing\n"
                                        "\"tab\"=\"a\\tb\\\\c\";\n"
                                        "\"empty\" = \"\";\n"
                                        "\"ok\" = \"later wins\";\n");
    EXPECT_EQ(table.size(), 3u);
    EXPECT_EQ(table.lookup("ok"), "later wins");
    EXPECT_EQ(table.lookup("tab"), "a\tb\\c");
    EXPECT_EQ(table.lookup("empty"), "");
    EXPECT_EQ(table.lookup("missing"), std::nullopt);
}

TEST(StringTableTest, StopsAtAMalformedEntry)
{
    // Entries before the bad one are kept and those after it are lost: in the first case b lacks
    // its semicolon, so the well-formed c is not read either.
    const std::pair<const char*, std::size_t> cases[] = {
        { "\"a\" = \"1\";\n\"b\" = \"2\"\n\"c\" = \"3\";", 1 },
        { "\"a\" = \"1\";\n\"b\" \"2\";", 1 },
        { "\"a\" = \"1\";\n\"b\" = \"unterminated;", 1 },
        { "junk", 0 },
        { "", 0 },
    };
    for (const auto& [text, size] : cases) {
        EXPECT_EQ(os::StringTable::parse(text).size(), size) << text;
    }
}
