// The stand-in's courseware library: lists filtered and paged, the detail
// with its attachments, points charged once per download, the user's own
// lists, likes and rated comments, and the attachments it serves.

#include "StandinFixture.h"

#include <set>

namespace {

using namespace standin_testing;

// Checks the courseware replies against the server's demo records, with a server started for each
// test so that balances, likes and counts begin from known values. This helper reduces a reply to
// its item ids in order, and serves the lists and the related items of a detail alike. The tests
// sign in, send the session pair with their calls, and look at the effect of an action through a
// second call: the balance after a download, the detail after a like or a comment.
std::vector<std::string> coursewareIds(const DataResultPtr& reply)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < reply->getItemsCount(); ++i)
        out.push_back(reply->getItem(i)->getString("id"));
    return out;
}

class StandinCoursewareTest : public StandinTest {
protected:
    // Asks the server on each call and keeps no figure, so a charge shows as the difference
    // between two calls.
    int points(const DataItemPtr& user)
    {
        auto reply = call("point/getTotalPoint", withPair(user));
        EXPECT_FALSE(reply->hasError()) << reply->message();
        return reply->detailinfo()->getInt("totalPoint");
    }
};

TEST_F(StandinCoursewareTest, ListsFollowTypeIdRangeAndPage)
{
    auto user = login(kTeacherWangPhone);
    struct Case {
        httplib::Params form;
        std::vector<std::string> ids;
    };
    // Ids are compared as ordered lists, so a change in sorting fails as well as a change in
    // filtering. The rows narrow one another: type 1 with id 2602 gives 9602 and 9607, and adding
    // rangeId 2403 leaves 9602. The last row has a type but no id and must give an empty list, not
    // an error.
    const Case cases[] = {
        { { { "type", "1" }, { "id", "2602" } }, { "9602", "9607" } },
        { { { "type", "1" }, { "id", "2602" }, { "rangeId", "2403" } }, { "9602" } },
        { { { "type", "2" }, { "id", "2201" } }, { "9601", "9607" } },
        { { { "type", "3" }, { "id", "9711" } }, { "9603" } },
        { { { "type", "3" }, { "id", "9701" } }, { "9601", "9602", "9606" } },
        { { { "type", "4" }, { "id", "2501" }, { "pagesize", "3" }, { "pageno", "1" } }, { "9606", "9604", "9601" } },
        { { { "type", "4" }, { "rangeId", "2401" } }, { "9603", "9606", "9608" } },
        { { { "type", "2" } }, {} },
    };
    for (const auto& c : cases) {
        auto reply = call("courseware/getCoursewareList", withPair(user, c.form));
        ASSERT_FALSE(reply->hasError()) << reply->message();
        EXPECT_EQ(coursewareIds(reply), c.ids);
    }
    // Eight records in pages of three are 3, 3 and 2, so page three holds two rows, while the
    // total still counts all eight.
    auto paged = call(
        "courseware/getCoursewareList", withPair(user, { { "type", "4" }, { "pagesize", "3" }, { "pageno", "3" } }));
    EXPECT_EQ(paged->getItemsCount(), 2u);
    EXPECT_EQ(paged->totalCount(), 8u);
    // Rows leave the attachments and the likers to the detail.
    EXPECT_FALSE(paged->getItem(0)->hasKey("attachs"));

    // A missing type and one that is not a number are told apart by their messages.
    EXPECT_EQ(call("courseware/getCoursewareList", withPair(user))->message(), "缺少参数：type");
    EXPECT_EQ(
        call("courseware/getCoursewareList", withPair(user, { { "type", "x" } }))->message(), "参数格式错误：type");
    EXPECT_TRUE(isRelogin(call("courseware/getCoursewareList", { { "type", "4" } })));
}

TEST_F(StandinCoursewareTest, TheDetailCarriesAttachmentsServedByTheStandin)
{
    auto user = login(kTeacherWangPhone);
    auto reply = call("courseware/getCoursewareInfo", withPair(user, { { "id", "9601" } }));
    ASSERT_FALSE(reply->hasError()) << reply->message();
    auto attachs = reply->detailinfo()->getDataItemArray("attachs");
    ASSERT_TRUE(attachs);
    ASSERT_EQ(attachs->size(), 3u);
    std::set<std::string> types;
    for (std::size_t i = 0; i < attachs->size(); ++i) {
        const std::string url = attachs->getItem(i)->getString("fileUrl");
        // rfind with position 0 can match only at the start, so this is a prefix test. It has to
        // hold before the next step cuts the base URL off the front.
        ASSERT_EQ(url.rfind(server().baseUrl() + "/files/", 0), 0u) << url;
        // The client is already bound to the host and port, so it takes only the path.
        auto file = client().Get(url.substr(server().baseUrl().size()).c_str());
        ASSERT_TRUE(file);
        EXPECT_EQ(file->status, 200) << url;
        EXPECT_GT(file->body.size(), 200u) << url;
        types.insert(file->get_header_value("Content-Type"));
    }
    // Three attachments and three different types mean that no two share one. A set is used
    // because their order does not matter here.
    EXPECT_EQ(types, (std::set<std::string> { "application/pdf", "audio/mpeg", "video/mp4" }));
    // Related: the others of the same subject, never the courseware itself.
    EXPECT_TRUE(coursewareIds(reply).empty());
    // The reply has the courseware itself in detailinfo and the related ones as its items, which
    // is why coursewareIds can read a detail too.
    EXPECT_EQ(coursewareIds(call("courseware/getCoursewareInfo", withPair(user, { { "id", "9602" } }))),
        (std::vector<std::string> { "9607" }));

    // The path climbs out of the files folder and must be answered with 404.
    auto missing = client().Get("/files/../users.json");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(call("courseware/getCoursewareInfo", withPair(user, { { "id", "1" } }))->message(), "课件不存在或已删除");
}

TEST_F(StandinCoursewareTest, DownloadsChargeOnceAndNeverBeyondThePoints)
{
    auto wang = login(kTeacherWangPhone);
    EXPECT_EQ(points(wang), 120);
    auto first = call("courseware/downloadCourseware", withPair(wang, { { "id", "9601" } }));
    ASSERT_FALSE(first->hasError()) << first->message();
    // The reply already counts this download. The courseware costs 10 points, so the balance goes
    // from 120 to 110.
    EXPECT_EQ(first->detailinfo()->getInt("downloadCount"), 129);
    EXPECT_EQ(points(wang), 110);
    auto again = call("courseware/downloadCourseware", withPair(wang, { { "id", "9601" } }));
    ASSERT_FALSE(again->hasError());
    EXPECT_EQ(points(wang), 110) << "a second download is free";

    // This one costs 200 points against the 110 left. It is refused with the price in the message,
    // and the balance must not move.
    auto pricey = call("courseware/downloadCourseware", withPair(wang, { { "id", "9608" } }));
    ASSERT_TRUE(pricey->hasError());
    EXPECT_EQ(pricey->message(), "抱歉，您的积分不够，下载本课件需200个积分");
    EXPECT_EQ(points(wang), 110);

    // In this call type 2 lists what the user downloaded and type 1 what the user uploaded. 9601
    // comes from the download above, 9602 was there before, and the refused 9608 must not appear.
    auto mine = call("courseware/getMyCoursewareList", withPair(wang, { { "type", "2" } }));
    EXPECT_EQ(coursewareIds(mine), (std::vector<std::string> { "9601", "9602" }));
    auto uploaded = call("courseware/getMyCoursewareList", withPair(wang, { { "type", "1" } }));
    EXPECT_EQ(coursewareIds(uploaded), (std::vector<std::string> { "9601" }));
    EXPECT_TRUE(call("courseware/getMyCoursewareList", withPair(wang, { { "type", "3" } }))->hasError());

    // A free courseware costs nothing even with no points to spare.
    auto chen = login(kTeacherChenPhone);
    EXPECT_FALSE(call("courseware/downloadCourseware", withPair(chen, { { "id", "9606" } }))->hasError());
    EXPECT_EQ(points(chen), 5);
}

TEST_F(StandinCoursewareTest, LikesAndRatedComments)
{
    auto wang = login(kTeacherWangPhone);
    auto chen = login(kTeacherChenPhone);
    // The second like is accepted without an error but adds nothing, and it does not take the
    // first one back: the count is 22 both times.
    for (int i = 0; i < 2; ++i) {
        auto liked = call("praise/addPraise", withPair(wang, { { "type", "7" }, { "relatedId", "9602" } }));
        ASSERT_FALSE(liked->hasError()) << liked->message();
        EXPECT_EQ(liked->detailinfo()->getInt("praiseCount"), 22) << "a user likes once";
    }
    // The like status belongs to the user who asks: the same courseware is liked for one and not
    // for the other.
    auto forWang = call("courseware/getCoursewareInfo", withPair(wang, { { "id", "9602" } }));
    EXPECT_TRUE(forWang->detailinfo()->getBool("praiseStatus"));
    auto forChen = call("courseware/getCoursewareInfo", withPair(chen, { { "id", "9602" } }));
    EXPECT_FALSE(forChen->detailinfo()->getBool("praiseStatus"));

    // The three ratings are 3, 4 and 4. Their mean is 11 / 3, about 3.67, which the list must show
    // as 4; cutting off the fraction would give 3.
    auto saved = call("comment/addComment",
        withPair(wang,
            { { "type", "7" }, { "relatedId", "9602" }, { "content", "很好用" }, { "star1", "3" }, { "star2", "4" },
                { "star3", "4" } }));
    ASSERT_FALSE(saved->hasError()) << saved->message();
    // Comments are read without a session pair, and the one just saved is expected first.
    auto list = call("comment/getCommentList",
        { { "type", "7" }, { "relatedId", "9602" }, { "pageno", "1" }, { "pagesize", "10" } });
    ASSERT_GE(list->getItemsCount(), 1u);
    EXPECT_EQ(list->getItem(0)->getString("content"), "很好用");
    EXPECT_EQ(list->getItem(0)->getInt("star"), 4);
    // The count is that of the comments: none in the demo, then this one.
    EXPECT_EQ(call("courseware/getCoursewareInfo", withPair(wang, { { "id", "9602" } }))
                  ->detailinfo()
                  ->getInt("commentCount"),
        1);
}

} // namespace
