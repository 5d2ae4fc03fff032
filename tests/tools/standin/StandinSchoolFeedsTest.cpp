// News, activities and meal plans as each reader sees them: praise once a
// user with the reader's own mark, the comments served with a post's detail,
// and comments counted on the post they are about.
#include "StandinFixture.h"

#include <string>

namespace {

using namespace standin_testing;

class StandinSchoolFeedsTest : public StandinTest { };

TEST_F(StandinSchoolFeedsTest, PraiseCountsOnceAUserAndMarksOnlyThatUser)
{
    // Each row ties a praise type to a post of that type and to the operation serving its detail.
    // The three must agree, since the count read through detailPath is compared with the one the
    // praise call returns.
    struct Case {
        const char* type;
        const char* id;
        const char* detailPath;
    };
    for (const Case& c :
        { Case { "3", "6001", "activity/getActivcityInfo" }, Case { "2", "7201", "recipe/getRecipeMsgById" } }) {
        auto wang = login(kTeacherWangPhone);
        auto chen = login(kTeacherChenPhone);
        // The starting count comes from the served data, so the checks below are relative. With a
        // start of 5, the praise calls return 6, 6 and 7, and the withdrawal returns 6.
        auto before = call(c.detailPath, withPair(wang, { { "id", c.id } }))->detailinfo()->getInt("praiseCount");
        // Returns the count from the praise reply itself, and expects success even when the same
        // user praises again: a repeat is accepted but adds nothing.
        auto praise = [&](const auto& user) {
            auto reply = call("praise/addPraise", withPair(user, { { "relatedId", c.id }, { "type", c.type } }));
            EXPECT_FALSE(reply->hasError()) << reply->message();
            return reply->detailinfo()->getInt("praiseCount");
        };
        EXPECT_EQ(praise(wang), before + 1) << c.type;
        EXPECT_EQ(praise(wang), before + 1) << "once a user";
        // Both details are read after Wang's praise and before Chen's. If Chen praised first, the
        // mark expected to be absent would be there.
        auto seenByWang = call(c.detailPath, withPair(wang, { { "id", c.id } }))->detailinfo();
        auto seenByChen = call(c.detailPath, withPair(chen, { { "id", c.id } }))->detailinfo();
        EXPECT_TRUE(seenByWang->getBool("praiseStatus"));
        EXPECT_FALSE(seenByChen->getBool("praiseStatus"));
        EXPECT_FALSE(seenByWang->hasKey("praisers")) << "who praised stays on the server";
        EXPECT_EQ(praise(chen), before + 2);
        // Withdrawing takes back Wang's praise alone; Chen's stays, which leaves the count one
        // above the start.
        auto withdrawn = call("praise/cancelPraise", withPair(wang, { { "relatedId", c.id }, { "type", c.type } }));
        EXPECT_EQ(withdrawn->detailinfo()->getInt("praiseCount"), before + 1);
    }
}

TEST_F(StandinSchoolFeedsTest, DetailsCarryTheirCommentsAndACommentCountsOnItsPost)
{
    auto wang = login(kTeacherWangPhone);
    auto news = call("activity/getActivcityInfo", withPair(wang, { { "id", "6001" } }));
    ASSERT_FALSE(news->hasError()) << news->message();
    EXPECT_EQ(news->getItemsCount(), 2u);
    // Taken before the comment is added, as the base for the count check after it.
    const int comments = news->detailinfo()->getInt("commentCount");
    auto saved = call("comment/addComment",
        withPair(wang, { { "relatedId", "6001" }, { "type", "3" }, { "content", "为孩子们骄傲！" } }));
    ASSERT_FALSE(saved->hasError()) << saved->message();
    // The detail is fetched again because the earlier reply still holds the two old comments.
    news = call("activity/getActivcityInfo", withPair(wang, { { "id", "6001" } }));
    EXPECT_EQ(news->getItemsCount(), 3u);
    EXPECT_EQ(news->getItem(0)->getString("content"), "为孩子们骄傲！") << "newest first";
    EXPECT_EQ(news->detailinfo()->getInt("commentCount"), comments + 1);

    auto activity = call("activity/getActivcityInfo", withPair(wang, { { "id", "6004" } }))->detailinfo();
    EXPECT_EQ(activity->getString("startDateStr"), "2026-12-16");
    EXPECT_EQ(activity->getString("enrollEndDateStr"), "2026-12-15");

    auto recipe = call("recipe/getRecipeMsgById", withPair(wang, { { "id", "7201" } }));
    ASSERT_FALSE(recipe->hasError()) << recipe->message();
    EXPECT_EQ(recipe->getItemsCount(), 1u);
    // An id that matches no recipe and a request with no id at all are both answered with an
    // error, not with an empty detail.
    EXPECT_TRUE(call("recipe/getRecipeMsgById", withPair(wang, { { "id", "404" } }))->hasError());
    EXPECT_TRUE(call("recipe/getRecipeMsgById", withPair(wang, {}))->hasError());
}

} // namespace
