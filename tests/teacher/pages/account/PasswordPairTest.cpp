// The password pair every account form checks the same way: trimmed, both
// filled, alike; the form's own tip for what stops it.
#include "teacher/pages/account/PasswordPair.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PasswordPairTest, ChecksInOrderOnTrimmedTexts)
{
    const PasswordPair::Texts texts { "empty", "confirm empty", "mismatch" };
    struct Case {
        const char* password;
        const char* confirm;
        bool filled;
        const char* problem;
        const char* sent;
    };
    const Case cases[] = {
        { "", "", false, "empty", nullptr },
        { "   ", "abc123", false, "empty", nullptr },
        { "abc123", "", false, "confirm empty", nullptr },
        { "abc123", " \t", false, "confirm empty", nullptr },
        { "abc123", "abc124", true, "mismatch", nullptr },
        { "abc123", "ABC123", true, "mismatch", nullptr },
        { " abc123 ", "abc123", true, nullptr, "abc123" },
        { "密码123", "密码123 ", true, nullptr, "密码123" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.password + "' / '" + c.confirm + "'");
        const PasswordPair pair(c.password, c.confirm);
        EXPECT_EQ(pair.filled(), c.filled);
        const char* problem = pair.problem(texts);
        EXPECT_EQ(problem ? std::string(problem) : std::string("none"), c.problem ? c.problem : "none");
        if (c.sent)
            EXPECT_EQ(pair.password(), c.sent);
    }
}

} // namespace
