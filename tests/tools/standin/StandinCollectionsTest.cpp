// Operations built from the generic shapes over the demo school's
// collections: paged lists, one record, save, delete, toggle, and the error
// envelope for a key that is missing or malformed.
#include "StandinFixture.h"

#include <string>
#include <vector>

namespace {

using namespace standin_testing;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class StandinCollectionsTest : public StandinTest { };

// One value per item in reply order, so comparing with a list of ids also checks paging and
// sorting.
std::vector<std::string> column(const DataResultPtr& reply, const char* key)
{
    std::vector<std::string> values;
    for (std::size_t i = 0; i < reply->getItemsCount(); ++i)
        values.push_back(reply->getItem(i)->getString(key));
    return values;
}

TEST_F(StandinCollectionsTest, NoticesOfAClassPageAndGoThroughTheirLife)
{
    auto wang = login(kTeacherWangPhone);
    // The teacher and the school stay fixed; only the class and the page vary. The page numbers
    // are strings because they travel as form fields.
    auto page = [&](const char* classId, const char* pageNo, const char* pageSize) {
        return call("classgroup/getNoticeList",
            withPair(wang,
                { { "schoolId", "2001" }, { "classId", classId }, { "pageno", pageNo }, { "pagesize", pageSize } }));
    };
    auto first = page("301", "1", "1");
    ASSERT_FALSE(first->hasError()) << first->message();
    EXPECT_EQ(column(first, "id"), std::vector<std::string>({ "7101" }));
    // The total counts all notices of the class, not those on the page: one row is returned, but
    // the total is 2. Page 2 of the same size then holds the other one.
    EXPECT_EQ(first->totalCount(), 2u);
    EXPECT_EQ(column(page("301", "2", "1"), "id"), std::vector<std::string>({ "7102" }));
    EXPECT_TRUE(page("302", "1", "10")->hasError()) << "another class's notices are not hers";
    // No class has this id. It is refused like a class of another teacher, not answered with an
    // empty list.
    EXPECT_TRUE(page("999", "1", "10")->hasError());

    auto saved = call("classgroup/publishNotice",
        withPair(wang, { { "schoolId", "2001" }, { "classId", "301" }, { "content", "周三下午提前放学。" } }));
    ASSERT_FALSE(saved->hasError()) << saved->message();
    // The server assigns the id, so the rest of the test has to take it from this reply.
    std::string id = saved->detailinfo()->getString("id");
    ASSERT_FALSE(id.empty());
    // A new notice goes to the top, before the two that were there.
    EXPECT_EQ(column(page("301", "1", "10"), "id"), std::vector<std::string>({ id, "7101", "7102" }));

    EXPECT_FALSE(call("classgroup/updateNotice", withPair(wang, { { "id", id }, { "content", "周四下午提前放学。" } }))
                     ->hasError());
    auto shown = call("classgroup/getNoticeInfo", withPair(wang, { { "id", id } }));
    EXPECT_EQ(shown->detailinfo()->getString("content"), "周四下午提前放学。");
    // The update sent only the id and the content, so this shows that fields left out of the form
    // keep their value.
    EXPECT_EQ(shown->detailinfo()->getString("classId"), "301");

    // Another teacher may neither change nor delete it; the writer may.
    auto chen = login(kTeacherChenPhone);
    // The refused attempts come before the writer's own delete. Afterwards the notice is gone and
    // they would fail for that reason, proving nothing about rights.
    EXPECT_TRUE(call("classgroup/updateNotice", withPair(chen, { { "id", id }, { "content", "x" } }))->hasError());
    EXPECT_TRUE(call("classgroup/deleteNotice", withPair(chen, { { "id", id } }))->hasError());
    EXPECT_FALSE(call("classgroup/deleteNotice", withPair(wang, { { "id", id } }))->hasError());
    // Reading a deleted notice is an error, not an empty record.
    EXPECT_TRUE(call("classgroup/getNoticeInfo", withPair(wang, { { "id", id } }))->hasError());
}

TEST_F(StandinCollectionsTest, MissingOrMalformedKeysGetTheErrorEnvelope)
{
    auto user = login(kTeacherWangPhone);
    // All cases use the same signed-in teacher, so only the path, the form and the message vary.
    struct Case {
        const char* path;
        httplib::Params form;
        const char* message;
    };
    // A key that is absent and a key with a bad value get different messages. For getNoticeInfo,
    // an id that is sent but empty counts as malformed, not as missing. A pageno that is no number
    // and a negative pagesize are malformed as well.
    const std::vector<Case> cases {
        { "classgroup/getNoticeList", { { "classId", "301" }, { "pagesize", "10" } }, "缺少参数：pageno" },
        { "classgroup/getNoticeList", { { "classId", "301" }, { "pageno", "x" }, { "pagesize", "10" } },
            "参数格式错误：pageno" },
        { "classgroup/getNoticeList", { { "classId", "301" }, { "pageno", "1" }, { "pagesize", "-1" } },
            "参数格式错误：pagesize" },
        { "classgroup/getNoticeList", { { "pageno", "1" }, { "pagesize", "10" } }, "缺少参数：classId" },
        { "classgroup/publishNotice", { { "classId", "301" } }, "缺少参数：content" },
        { "classgroup/getNoticeInfo", {}, "缺少参数：id" },
        { "classgroup/getNoticeInfo", { { "id", "" } }, "参数格式错误：id" },
        { "recipe/getRecipeList", { { "schoolId", "9999" }, { "pageno", "1" }, { "pagesize", "10" } }, "学校信息有误" },
        { "praise/cancelPraise", { { "type", "3" } }, "缺少参数：relatedId" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.message);
        int status = 0;
        auto reply = call(c.path, withPair(user, c.form), &status);
        // The refusal is in the envelope, not in the HTTP status: the transport reports 200 while
        // the envelope's own code is -1.
        EXPECT_EQ(status, 200);
        EXPECT_TRUE(reply->hasError());
        EXPECT_EQ(reply->statusCode(), -1);
        EXPECT_EQ(reply->message(), c.message);
    }
}

TEST_F(StandinCollectionsTest, CommentsAreOpenToReadAndDeletedOnlyByTheirWriter)
{
    // Sent without a user's pair, so reading the comments takes no sign-in. The same form is used
    // again after each change.
    httplib::Params list { { "type", "3" }, { "relatedId", "6001" }, { "pageno", "1" }, { "pagesize", "10" } };
    auto comments = call("comment/getCommentList", list);
    ASSERT_FALSE(comments->hasError()) << comments->message();
    EXPECT_EQ(column(comments, "id"), std::vector<std::string>({ "7321", "7322" }));
    EXPECT_EQ(column(comments, "nickName"), std::vector<std::string>({ "陈老师", "王老师" }));

    auto wang = login(kTeacherWangPhone);
    auto added = call("comment/addComment",
        withPair(wang, { { "type", "3" }, { "relatedId", "6001" }, { "content", "为孩子们骄傲！" } }));
    ASSERT_FALSE(added->hasError()) << added->message();
    std::string id = added->detailinfo()->getString("id");
    auto now = call("comment/getCommentList", list);
    // Fatal, because the new comment is read at index 0 next. It comes before the two older ones.
    ASSERT_EQ(now->getItemsCount(), 3u);
    EXPECT_EQ(now->getItem(0)->getString("content"), "为孩子们骄傲！");
    // The form for adding carried no name; the server takes it from the user who signed in.
    EXPECT_EQ(now->getItem(0)->getString("nickName"), "王老师");

    httplib::Params remove { { "type", "3" }, { "relatedId", "6001" }, { "id", id } };
    EXPECT_TRUE(call("comment/deleteComment", withPair(login(kTeacherChenPhone), remove))->hasError());
    // The right writer and the right comment id, but another post. The comment has to belong to
    // the post named in the form, so this is refused too.
    httplib::Params wrongPost { { "type", "3" }, { "relatedId", "6002" }, { "id", id } };
    EXPECT_TRUE(call("comment/deleteComment", withPair(wang, wrongPost))->hasError());
    EXPECT_FALSE(call("comment/deleteComment", withPair(wang, remove))->hasError());
    // Back to two: the refused attempts removed nothing, and the accepted one removed just the
    // added comment.
    EXPECT_EQ(call("comment/getCommentList", list)->getItemsCount(), 2u);
}

TEST_F(StandinCollectionsTest, PraiseTogglesOnceEachWay)
{
    auto user = login(kTeacherChenPhone);
    // Both operations answer the count after the change, so one helper serves for giving and
    // taking back.
    auto count = [&](const char* path) {
        auto reply = call(path, withPair(user, { { "relatedId", "6001" }, { "type", "3" } }));
        EXPECT_FALSE(reply->hasError()) << reply->message();
        return reply->detailinfo()->getInt("praiseCount");
    };
    // Repeating a step is no error and does not count twice: two adds read 29 and 29, two cancels
    // 28 and 28. Each user therefore weighs at most one in the count.
    EXPECT_EQ(count("praise/addPraise"), 29);
    EXPECT_EQ(count("praise/addPraise"), 29);
    EXPECT_EQ(count("praise/cancelPraise"), 28);
    EXPECT_EQ(count("praise/cancelPraise"), 28);
    EXPECT_TRUE(call("praise/cancelPraise", withPair(user, { { "relatedId", "404" } }))->hasError());
}

TEST_F(StandinCollectionsTest, MealPlansGrowthRecordsAndVideosOfTheSchool)
{
    auto nurse = login(kNursePhone);
    // The recipe list and the video list take the same form, so it is shared, each time with
    // another user's pair.
    httplib::Params page { { "schoolId", "2001" }, { "pageno", "1" }, { "pagesize", "10" } };
    auto recipes = call("recipe/getRecipeList", withPair(nurse, page));
    EXPECT_EQ(column(recipes, "id"), std::vector<std::string>({ "7201", "7202" }));
    auto saved = call("recipe/saveRecipeMsg",
        withPair(nurse,
            { { "schoolId", "2001" }, { "messageContent", "周二午餐：清蒸鱼、炒青菜。" },
                { "imgUrls", "http://127.0.0.1/img/a.png,not-an-address" } }));
    // The form sends two picture entries separated by a comma, and the second is no address. The
    // save succeeds all the same and drops that entry, which is why one picture is expected below.
    ASSERT_FALSE(saved->hasError()) << saved->message();
    auto plan = call("recipe/getRecipeMsgById", withPair(nurse, { { "id", saved->detailinfo()->getString("id") } }))
                    ->detailinfo();
    EXPECT_EQ(plan->getString("messageContent"), "周二午餐：清蒸鱼、炒青菜。");
    // Fatal, since the size is read through this array on the next line.
    ASSERT_TRUE(plan->getDataItemArray("pic"));
    EXPECT_EQ(plan->getDataItemArray("pic")->size(), 1u);

    auto wang = login(kTeacherWangPhone);
    // An empty studentId or type is sent as it is and means no filter on that field, so the three
    // kinds of list below need only one helper.
    auto growth = [&](const char* studentId, const char* type) {
        return column(
            call("growth/getGrowthList",
                withPair(
                    wang, { { "studentId", studentId }, { "type", type }, { "pageno", "1" }, { "pagesize", "10" } })),
            "id");
    };
    // The expected order is not the order of the ids: 7401 stands before 7407. The server sorts by
    // something else, so keep this order when adding records.
    EXPECT_EQ(growth("5001", ""), std::vector<std::string>({ "7409", "7408", "7401", "7407", "7406", "7405" }));
    // Records of another class's children are not hers to read.
    EXPECT_EQ(growth("", "1"), std::vector<std::string>({ "7408", "7401" }));
    // The two types divide the child's records: 7409 has type 2, while 7408 and 7401 appear under
    // type 1 above.
    EXPECT_EQ(growth("5001", "2"), std::vector<std::string>({ "7409" }));
    // The record belongs to child 5001, so naming 5002 with it is refused although the id exists.
    // The same id with the right child is accepted further down.
    EXPECT_TRUE(
        call("growth/deleteGrowthRecord", withPair(wang, { { "studentId", "5002" }, { "id", "7401" } }))->hasError());
    EXPECT_TRUE(
        call("growth/deleteGrowthRecord", withPair(wang, { { "studentId", "5001" }, { "id", "7408" } }))->hasError())
        << "only the writer deletes a record";
    EXPECT_FALSE(
        call("growth/deleteGrowthRecord", withPair(wang, { { "studentId", "5001" }, { "id", "7401" } }))->hasError());
    // Just 7401 is gone from the first list of six, and the rest keep their order. 7408, whose
    // deletion was refused, is still there.
    EXPECT_EQ(growth("5001", ""), std::vector<std::string>({ "7409", "7408", "7407", "7406", "7405" }));

    auto videos = call("video/getVideoList", withPair(wang, page));
    EXPECT_EQ(column(videos, "title"), std::vector<std::string>({ "秋季运动会开幕式", "一年级(1)班诗歌朗诵" }));
    // The picture's address must lead back to this very server, so it is compared with the address
    // the running server reports and not with a fixed one.
    EXPECT_NE(videos->getItem(0)->getString("imgUrl").find(server().baseUrl() + "/img/"), std::string::npos);
}

TEST_F(StandinCollectionsTest, TheSchoolItsClassesAndOneChildOrVideo)
{
    auto wang = login(kTeacherWangPhone);
    auto schools = call("studentinfo/getSchoolList", withPair(wang));
    EXPECT_EQ(column(schools, "name"), std::vector<std::string>({ "青禾实验小学" }));
    // The id is checked beside the name because it is what the other requests send as schoolId.
    EXPECT_EQ(column(schools, "id"), std::vector<std::string>({ "2001" }));

    // Another class's roster (with its guardians' phones) is its own teachers'.
    EXPECT_EQ(
        call("studentinfo/getClassInfo", withPair(wang, { { "classId", "302" } }))->message(), "您没有该班级的权限");
    // The same class that was just refused to one teacher is open to the other, so the refusal
    // depends on the user and not on the class.
    auto info = call("studentinfo/getClassInfo", withPair(login(kTeacherChenPhone), { { "classId", "302" } }));
    ASSERT_FALSE(info->hasError()) << info->message();
    EXPECT_EQ(info->detailinfo()->getString("className"), "一年级(2)班");
    EXPECT_EQ(info->detailinfo()->getString("gradeStr"), "一年级");
    auto teachers = info->detailinfo()->getDataItemArray("teachers");
    ASSERT_TRUE(teachers);
    // Fatal, as the teacher at index 0 is read next. That single teacher is the one who made the
    // request.
    ASSERT_EQ(teachers->size(), 1u);
    EXPECT_EQ(teachers->getItem(0)->getString("userId"), "10003");
    // The children are the items of the reply, while the class and its teachers are in the detail
    // record.
    EXPECT_EQ(column(info, "name"), std::vector<std::string>({ "黄一诺", "周宇轩", "吴思彤", "徐俊熙" }));
    // An id that no class has, then no id at all: both end in an error, not in an empty class.
    EXPECT_TRUE(call("studentinfo/getClassInfo", withPair(wang, { { "classId", "9" } }))->hasError());
    EXPECT_TRUE(call("studentinfo/getClassInfo", withPair(wang))->hasError());

    // The child is found by id alone, and the reply says which class the child is in.
    auto child = call("studentinfo/getChildInfo", withPair(wang, { { "id", "5003" } }))->detailinfo();
    EXPECT_EQ(child->getString("name"), "刘欣怡");
    EXPECT_EQ(child->getString("classId"), "301");
    // 7502 is the second title in the school's video list, here fetched as a single record.
    auto video = call("video/getVideoinfo", withPair(wang, { { "id", "7502" } }))->detailinfo();
    EXPECT_EQ(video->getString("title"), "一年级(1)班诗歌朗诵");
}

} // namespace
