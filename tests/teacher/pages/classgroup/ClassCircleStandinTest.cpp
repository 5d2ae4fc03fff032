// The stand-in's class circle through the client's own API classes and
// transport: the class's posts, praise and comments kept on the posts, the
// author's new interactions seen once, and who may delete what.

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/net/DataCenter.h"
#include "kit/net/DataCenterDelegate.h"
#include "shared/api/ApiClassGroup.h"
#include "shared/api/ApiComment.h"
#include "shared/api/ApiPraise.h"

#include "support/PageTest.h"

namespace {

using namespace testing_support::demo;

class Catcher : public DataCenterDelegate {
public:
    void onReceived(DataCenter&, const DataResultPtr& result) override { reply = result; }
    DataResultPtr reply;
};

class ClassCircleStandinTest : public testing_support::PageTest {
protected:
    ClassCircleStandinTest() { useStandin(); }

    template <class Call> DataResultPtr await(Call call)
    {
        DataResultPtr reply;
        call([&](const DataSilentLoaderPtr&, const DataResultPtr& r) { reply = r; });
        EXPECT_TRUE(waitFor([&] { return reply != nullptr; }));
        return reply ? reply : DataResult::create();
    }
    template <class Call> DataResultPtr list(Call call)
    {
        auto catcher = std::make_shared<Catcher>();
        auto center = call(catcher);
        EXPECT_TRUE(waitFor([&] { return catcher->reply != nullptr; }));
        return catcher->reply ? catcher->reply : DataResult::create();
    }
    DataItemPtr postInfo(const std::string& id)
    {
        auto reply = await([&](ApiCallback cb) { ApiClassGroup::getClassMsgInfoWithId(id, std::move(cb)); });
        EXPECT_FALSE(reply->hasError()) << reply->message();
        return reply->detailinfo() ? reply->detailinfo() : DataItem::create();
    }
};

TEST_F(ClassCircleStandinTest, TheClassSeesItsOwnPostsNewestFirstInPages)
{
    signIn(kTeacherWangPhone);
    auto first = list(
        [](auto catcher) { return ApiClassGroup::getClassMsgListWithclassId(std::string("301"), 3, 1, catcher); });
    ASSERT_FALSE(first->hasError()) << first->message();
    ASSERT_EQ(first->getItemsCount(), 3u);
    EXPECT_EQ(first->getItem(0)->getString("id"), "8012");
    EXPECT_GE(first->totalCount(), 8u);
    for (std::size_t i = 0; i < first->getItemsCount(); ++i) {
        auto post = first->getItem(i);
        EXPECT_EQ(post->getString("classId"), "301");
        EXPECT_TRUE(post->getDataItemArray("praises"));
        EXPECT_TRUE(post->getDataItemArray("comments"));
    }
    auto other = list(
        [](auto catcher) { return ApiClassGroup::getClassMsgListWithclassId(std::string("302"), 10, 1, catcher); });
    for (std::size_t i = 0; i < other->getItemsCount(); ++i)
        EXPECT_EQ(other->getItem(i)->getString("classId"), "302");
    auto none = list(
        [](auto catcher) { return ApiClassGroup::getClassMsgListWithclassId(std::string("999"), 10, 1, catcher); });
    EXPECT_TRUE(none->hasError());
}

TEST_F(ClassCircleStandinTest, PraiseAndCommentsOfOthersBecomeTheAuthorsNewInteractionsOnce)
{
    signIn(kHeadmasterPhone);
    auto praised = await([](ApiCallback cb) { ApiPraise::addPraise(std::string("8011"), 8, std::move(cb)); });
    ASSERT_FALSE(praised->hasError()) << praised->message();
    auto again = await([](ApiCallback cb) { ApiPraise::addPraise(std::string("8011"), 8, std::move(cb)); });
    EXPECT_TRUE(again->hasError()) << "a second praise by the same member";
    auto commented = await([](ApiCallback cb) {
        ApiComment::addComment(
            DataItem::fromDictionary({ { "type", 8 }, { "relatedId", "8011" }, { "content", "律动跳得真整齐" } }),
            std::move(cb));
    });
    ASSERT_FALSE(commented->hasError()) << commented->message();
    const std::string commentId = commented->detailinfo()->getString("id");
    EXPECT_FALSE(commentId.empty());

    auto post = postInfo("8011");
    auto praises = post->getDataItemArray("praises");
    ASSERT_TRUE(praises->firstItemMatchesValue("10001", "userId"));
    auto comment = post->getDataItemArray("comments")->firstItemMatchesValue(commentId, "id");
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->getString("nickName"), "林校长");
    EXPECT_FALSE(comment->hasKey("readByAuthor"));

    // The author sees both once.
    signIn(kTeacherWangPhone);
    auto fresh = list([](auto catcher) { return ApiClassGroup::getNewClassMsgList(catcher); });
    ASSERT_FALSE(fresh->hasError());
    ASSERT_EQ(fresh->getItemsCount(), 2u);
    int praiseRows = 0;
    int commentRows = 0;
    for (std::size_t i = 0; i < fresh->getItemsCount(); ++i) {
        auto row = fresh->getItem(i);
        EXPECT_EQ(row->getString("msgId"), "8011");
        EXPECT_EQ(row->getString("nickName"), "林校长");
        if (row->getInt("type") == 1)
            ++praiseRows;
        if (row->getInt("type") == 2) {
            ++commentRows;
            EXPECT_EQ(row->getString("content"), "律动跳得真整齐");
        }
    }
    EXPECT_EQ(praiseRows, 1);
    EXPECT_EQ(commentRows, 1);
    EXPECT_EQ(list([](auto catcher) { return ApiClassGroup::getNewClassMsgList(catcher); })->getItemsCount(), 0u);

    // A reply names the member replied to; only the writer deletes a comment.
    auto reply = await([](ApiCallback cb) {
        ApiComment::addComment(DataItem::fromDictionary({ { "type", 8 }, { "relatedId", "8011" },
                                   { "content", "谢谢校长" }, { "replyUserId", "10001" }, { "replyName", "别人" } }),
            std::move(cb));
    });
    ASSERT_FALSE(reply->hasError());
    EXPECT_EQ(reply->detailinfo()->getString("replyName"), "林校长");
    auto refused
        = await([&](ApiCallback cb) { ApiComment::deleteComment(8, std::string("8011"), commentId, std::move(cb)); });
    EXPECT_TRUE(refused->hasError());
    const std::string mine = reply->detailinfo()->getString("id");
    auto deleted
        = await([&](ApiCallback cb) { ApiComment::deleteComment(8, std::string("8011"), mine, std::move(cb)); });
    EXPECT_FALSE(deleted->hasError()) << deleted->message();
    EXPECT_FALSE(postInfo("8011")->getDataItemArray("comments")->firstItemMatchesValue(mine, "id"));
}

TEST_F(ClassCircleStandinTest, OnlyTheAuthorOrTheHeadmasterDeletesAPostAndAMembersDaysComeTogether)
{
    signIn(kTeacherChenPhone);
    auto refused = await([](ApiCallback cb) { ApiClassGroup::deleteClassMsg(std::string("8012"), std::move(cb)); });
    EXPECT_TRUE(refused->hasError());

    signIn(kTeacherWangPhone);
    auto days
        = list([](auto catcher) { return ApiClassGroup::getMyClassMsgList(std::string("10002"), 1, 10, catcher); });
    ASSERT_FALSE(days->hasError()) << days->message();
    ASSERT_GE(days->getItemsCount(), 3u);
    std::size_t posts = 0;
    for (std::size_t i = 0; i < days->getItemsCount(); ++i) {
        auto day = days->getItem(i);
        EXPECT_FALSE(day->getString("createDateStr").empty());
        auto clist = day->getDataItemArray("clist");
        ASSERT_TRUE(clist && !clist->isEmpty());
        for (std::size_t k = 0; k < clist->size(); ++k)
            EXPECT_EQ(clist->getItem(k)->getString("userId"), "10002");
        posts += clist->size();
    }
    EXPECT_GE(posts, 6u);
    auto missing = list([](auto catcher) { return ApiClassGroup::getMyClassMsgList(std::string(""), 1, 10, catcher); });
    EXPECT_TRUE(missing->hasError());

    auto deleted = await([](ApiCallback cb) { ApiClassGroup::deleteClassMsg(std::string("8012"), std::move(cb)); });
    EXPECT_FALSE(deleted->hasError()) << deleted->message();
    auto gone = await([](ApiCallback cb) { ApiClassGroup::getClassMsgInfoWithId(std::string("8012"), std::move(cb)); });
    EXPECT_TRUE(gone->hasError());
}

TEST_F(ClassCircleStandinTest, RightsGoOnlyToParentsOfTheClass)
{
    signIn(kTeacherWangPhone);
    struct Row {
        const char* what;
        const char* userList;
        bool saved;
    };
    const Row rows[] = {
        { "a parent of the class",
            R"([{"parentUserId":"20005","newsFlag":1,"activityFlag":0,"noticeFlag":1,"taskFlag":0}])", true },
        { "a parent of another class",
            R"([{"parentUserId":"20004","newsFlag":1,"activityFlag":1,"noticeFlag":1,"taskFlag":1}])", false },
        { "a teacher", R"([{"parentUserId":"10003","newsFlag":1,"activityFlag":1,"noticeFlag":1,"taskFlag":1}])",
            false },
        { "not a list", R"({"parentUserId":"20005"})", false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string userList = row.userList;
        auto reply
            = await([&](ApiCallback cb) { ApiClassGroup::saveAuthorize(std::string("301"), userList, std::move(cb)); });
        EXPECT_EQ(reply->hasError(), !row.saved) << reply->message();
    }
    // A refused list leaves the saved rights as they were.
    auto kept = list([](auto catcher) { return ApiClassGroup::getAuthorizeForOrg(std::string("301"), catcher); });
    ASSERT_FALSE(kept->hasError()) << kept->message();
    ASSERT_EQ(kept->getItemsCount(), 1u);
    EXPECT_EQ(kept->getItem(0)->getString("parentUserId"), "20005");
    EXPECT_EQ(kept->getItem(0)->getInt("noticeFlag"), 1);
}

} // namespace
