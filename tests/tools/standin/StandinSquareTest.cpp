// The stand-in's square: the list with the caller's own marks and the share
// keys, a post with its pictures and comments, praise once, comments,
// personal homes, publishing and the shared post's web page.
#include "StandinFixture.h"

#include <string>

namespace {

using namespace standin_testing;

class StandinSquareTest : public StandinTest {
protected:
    // The form is taken by value, so a braced list can be passed straight in. httplib::Params is a
    // multimap, so emplace adds and never replaces: a form that already held lat would leave here
    // with two.
    httplib::Params place(httplib::Params form = {})
    {
        form.emplace("lat", "31.2");
        form.emplace("lng", "121.6");
        return form;
    }
};

// The expected numbers come from the demo data: 13 posts cut into pages of 10 give 10 and then 3.
// Changing the demo's square posts means changing them here too.
TEST_F(StandinSquareTest, ListPagesNewestFirstWithTheCallersMarksAndShareKeys)
{
    auto wang = login(kTeacherWangPhone);
    auto first = call("square/getSquareList", withPair(wang, place({ { "pageno", "1" }, { "pagesize", "10" } })));
    // ASSERT rather than EXPECT, because the lines below read items out of this reply.
    ASSERT_FALSE(first->hasError()) << first->message();
    EXPECT_EQ(first->getItemsCount(), 10u);
    // The total counts the whole list, not the page that was returned.
    EXPECT_EQ(first->totalCount(), 13u);
    auto top = first->getItem(0);
    EXPECT_EQ(top->getString("id"), "9813");
    EXPECT_FALSE(top->hasKey("praises")) << "who praised stays on the server";
    EXPECT_FALSE(top->getBool("praiseStatus"));
    EXPECT_EQ(top->getInt("praiseCount"), 2);
    // Only the end of the address is compared, so the host and port may vary.
    EXPECT_TRUE(top->getString("shareUrl").ends_with("/1/html?htmlType=square&id=9813"));
    EXPECT_FALSE(top->getString("shareSubject").empty());
    auto second = call("square/getSquareList", withPair(wang, place({ { "pageno", "2" }, { "pagesize", "10" } })));
    EXPECT_EQ(second->getItemsCount(), 3u);

    // 9812 was praised by 王老师 and commented on by her.
    auto mine = first->getItem(1);
    // The first item had praiseStatus false for the same caller, so the two together show that the
    // mark is worked out post by post.
    EXPECT_TRUE(mine->getBool("praiseStatus"));
    EXPECT_TRUE(mine->getBool("commentStatus"));

    EXPECT_TRUE(call("square/getSquareList", withPair(wang, { { "pageno", "1" } }))->hasError()) << "no place";
    // This form has a place but no login pair, so the reply must be the one asking for a new
    // login, not just any error.
    EXPECT_TRUE(isRelogin(call("square/getSquareList", place())));
}

// Post 9813 starts with 2 praises. One accepted praise makes 3, and the refused second one must
// leave that number alone.
TEST_F(StandinSquareTest, PraiseOnceAndCommentsShowInThePost)
{
    auto chen = login(kTeacherChenPhone);
    auto praise = call("square/clickPraise", withPair(chen, { { "id", "9813" } }));
    EXPECT_FALSE(praise->hasError()) << praise->message();
    auto again = call("square/clickPraise", withPair(chen, { { "id", "9813" } }));
    EXPECT_TRUE(again->hasError());
    EXPECT_EQ(again->message(), "您已经赞过了");
    EXPECT_TRUE(call("square/clickPraise", withPair(chen, { { "id", "1" } }))->hasError());

    // Two spaces count as no content, so nothing may be stored. The later count of 2 comments
    // would show it if something were.
    EXPECT_TRUE(
        call("square/saveSquareComment", withPair(chen, { { "id", "9813" }, { "content", "  " } }))->hasError());
    EXPECT_FALSE(call("square/saveSquareComment", withPair(chen, { { "id", "9813" }, { "content", "<b>好美</b>" } }))
                     ->hasError());
    auto post = call("square/getSquareMsg", withPair(chen, { { "id", "9813" } }));
    ASSERT_FALSE(post->hasError());
    EXPECT_EQ(post->detailinfo()->getInt("praiseCount"), 3);
    EXPECT_TRUE(post->detailinfo()->getBool("praiseStatus"));
    EXPECT_EQ(post->detailinfo()->getDataItemArray("pic")->size(), 2u);
    // One comment was there before and one was added. The new one is read at index 1, so comments
    // run from oldest to newest.
    ASSERT_EQ(post->getItemsCount(), 2u);
    EXPECT_EQ(post->getItem(1)->getString("nickName"), "陈老师");
    EXPECT_EQ(post->detailinfo()->getInt("commentCount"), 2);

    auto page = client().Get("/1/html?htmlType=square&id=9813");
    // The result is false when no response came back at all, and reading the body would then be
    // invalid.
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("银杏"), std::string::npos);
    auto gone = client().Get("/1/html?htmlType=square&id=1");
    ASSERT_TRUE(gone);
    EXPECT_NE(gone->body.find("不存在"), std::string::npos);
}

TEST_F(StandinSquareTest, PublishedPostsGoOnTopAndIntoTheUsersHome)
{
    auto chen = login(kTeacherChenPhone);
    EXPECT_TRUE(
        call("square/saveSquare", withPair(chen, place({ { "messageContent", " " }, { "imgUrls", "" } })))->hasError());
    auto saved = call("square/saveSquare",
        withPair(chen, place({ { "messageContent", "<script>alert(1)</script>雪人" }, { "imgUrls", "" } })));
    ASSERT_FALSE(saved->hasError()) << saved->message();
    // The server chooses the id, so it is kept to find the same post in the list, the home and the
    // web page.
    const std::string id = saved->detailinfo()->getString("id");
    auto list = call("square/getSquareList", withPair(chen, place({ { "pageno", "1" }, { "pagesize", "10" } })));
    EXPECT_EQ(list->getItem(0)->getString("id"), id);
    EXPECT_EQ(list->getItem(0)->getString("coverPicture"), "");

    auto home = call(
        "square/getSquareByUser", withPair(chen, { { "id", "10003" }, { "pageno", "1" }, { "pagesize", "10" } }));
    ASSERT_FALSE(home->hasError());
    EXPECT_EQ(home->detailinfo()->getString("nickName"), "陈老师");
    // Two posts from the demo data and the one just saved; the refused blank post is not among
    // them.
    EXPECT_EQ(home->totalCount(), 3u);
    EXPECT_EQ(home->getItem(0)->getString("id"), id);

    auto page = client().Get(("/1/html?htmlType=square&id=" + id).c_str());
    ASSERT_TRUE(page);
    // Both checks are needed: the first alone would also pass if the text were dropped from the
    // page. Searching for the tag together with alert keeps a script of the page's own from
    // failing it.
    EXPECT_EQ(page->body.find("<script>alert"), std::string::npos) << "the text is escaped";
    EXPECT_NE(page->body.find("&lt;script&gt;"), std::string::npos);

    auto parent = call(
        "square/getSquareByUser", withPair(chen, { { "id", "20005" }, { "pageno", "1" }, { "pagesize", "10" } }));
    EXPECT_EQ(parent->detailinfo()->getString("nickName"), "陈浩然爸爸") << "a parent is named from the posts";
    auto nobody = call(
        "square/getSquareByUser", withPair(chen, { { "id", "424242" }, { "pageno", "1" }, { "pagesize", "10" } }));
    // An unknown user is answered with an empty home, not with an error.
    EXPECT_FALSE(nobody->hasError());
    EXPECT_EQ(nobody->getItemsCount(), 0u);
}

} // namespace
