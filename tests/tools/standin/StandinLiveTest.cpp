// Live broadcasts in the stand-in: the schedule, creating one with its
// publishing address, and deleting it.
#include "StandinFixture.h"

#include <string>
#include <vector>

namespace {

using namespace standin_testing;

// Follows one broadcast from creation to deletion, with Wang as its maker and Chen as another
// user. The list is read before, during and after, so the last reading must match the first.
class StandinLiveTest : public StandinTest { };

// Keeps the order of the reply, which the checks on the front item and on whole lists rely on.
std::vector<std::string> ids(const DataResultPtr& reply)
{
    std::vector<std::string> values;
    for (std::size_t i = 0; i < reply->getItemsCount(); ++i)
        values.push_back(reply->getItem(i)->getString("id"));
    return values;
}

TEST_F(StandinLiveTest, ABroadcastIsListedWithItsPushAddressUntilItsMakerDeletesIt)
{
    auto wang = login(kTeacherWangPhone);
    auto chen = login(kTeacherChenPhone);
    // Ten to a page leaves room for the two demo broadcasts and the new one, so page one shows the
    // whole list.
    const httplib::Params page = { { "pageno", "1" }, { "pagesize", "10" } };
    auto before = call("video/getLssVideoList", withPair(wang, page));
    ASSERT_FALSE(before->hasError()) << before->message();
    EXPECT_EQ(ids(before), std::vector<std::string>({ "7601", "7602" }));

    // Leaves out only endTime, so the message must name that field.
    EXPECT_EQ(call("video/createLssVideo", withPair(wang, { { "title", "晨读" }, { "startTime", "2026-12-15 08:00" } }))
                  ->message(),
        "缺少参数：endTime");
    auto made = call("video/createLssVideo",
        withPair(
            wang, { { "title", "晨读" }, { "startTime", "2026-12-15 08:00" }, { "endTime", "2026-12-15 08:30" } }));
    ASSERT_FALSE(made->hasError()) << made->message();
    auto live = made->detailinfo();
    const std::string id = live->getString("id");
    EXPECT_EQ(live->getString("pushUrl"), "rtmp://127.0.0.1:1935/live");
    // The key is built from the new id, while the address above is fixed.
    EXPECT_EQ(live->getString("pushKey"), "lss-" + id);
    EXPECT_EQ(live->getString("userId"), "10002");
    // The newest broadcast comes first.
    EXPECT_EQ(ids(call("video/getLssVideoList", withPair(wang, page))).front(), id);
    EXPECT_EQ(
        call("video/getLssVideoinfo", withPair(chen, { { "id", id } }))->detailinfo()->getString("title"), "晨读");

    // Chen can read the broadcast but not delete it.
    EXPECT_TRUE(call("video/deleteLssVideo", withPair(chen, { { "id", id } }))->hasError());
    auto gone = call("video/deleteLssVideo", withPair(wang, { { "id", id } }));
    EXPECT_FALSE(gone->hasError()) << gone->message();
    // Would also show a leftover from the refused creation.
    EXPECT_EQ(ids(call("video/getLssVideoList", withPair(wang, page))), std::vector<std::string>({ "7601", "7602" }));
}

} // namespace
