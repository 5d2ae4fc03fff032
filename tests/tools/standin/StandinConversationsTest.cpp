// The stand-in's conversations as two users see them: a private chat opened
// with anyone the service knows (a parent of the class included), and the
// message home following every message sent: its preview, time and order.
#include "StandinFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace standin_testing;

class StandinConversationsTest : public StandinTest {
protected:
    std::vector<std::string> homeIds(const DataItemPtr& user, const char* filter = nullptr)
    {
        httplib::Params form;
        if (filter)
            form.emplace("groupType", filter);
        auto home = call("sns/getMsgHome", withPair(user, form));
        EXPECT_FALSE(home->hasError()) << home->message();
        std::vector<std::string> ids;
        for (std::size_t i = 0; i < home->getItemsCount(); ++i)
            ids.push_back(home->getItem(i)->getString("id"));
        return ids;
    }

    DataItemPtr homeRow(const DataItemPtr& user, const std::string& id, const char* filter = nullptr)
    {
        httplib::Params form;
        if (filter)
            form.emplace("groupType", filter);
        auto home = call("sns/getMsgHome", withPair(user, form));
        for (std::size_t i = 0; i < home->getItemsCount(); ++i)
            if (home->getItem(i)->getString("id") == id)
                return home->getItem(i);
        return nullptr;
    }

    void send(const DataItemPtr& user, const std::string& groupId, const std::string& content)
    {
        auto sent = call(
            "sns/sendMsg", withPair(user, { { "groupId", groupId }, { "contentType", "1" }, { "content", content } }));
        EXPECT_FALSE(sent->hasError()) << sent->message();
    }

    static bool isHourAndMinute(const std::string& text) { return text.size() == 5 && text[2] == ':'; }
};

// Opening the history with someone makes the private chat, so it opens only
// with those the caller may message: a friend, someone of a shared group, a
// parent of the caller's class.
TEST_F(StandinConversationsTest, PrivateChatOpensWithThoseTheCallerMayMessage)
{
    auto wang = login(kTeacherWangPhone);
    constexpr const char* kNotInTouch = "只能给好友、同群成员或本班家长发消息";
    struct Case {
        const char* what;
        const char* chatUserId;
        const char* refusal;
    };
    const Case cases[] = {
        { "a parent of the class", "20003", nullptr },
        { "a colleague and friend", "10001", nullptr },
        { "a parent of another class", "20004", kNotInTouch },
        { "a teacher of a course", "29001", kNotInTouch },
        { "oneself", "10002", "参数格式错误：chatUserId" },
        { "nobody known", "99999", "参数格式错误：chatUserId" },
    };
    const std::size_t chats = server().recordsForTesting("chats").size();
    std::size_t opens = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto opened = call("sns/getMsgList", withPair(wang, { { "chatUserId", c.chatUserId } }));
        if (c.refusal) {
            EXPECT_EQ(opened->message(), c.refusal);
            continue;
        }
        ++opens;
        ASSERT_FALSE(opened->hasError()) << opened->message();
        const std::string pair = opened->detailinfo()->getString("userGroupId");
        ASSERT_FALSE(pair.empty());
        // The same two people always meet in the same conversation.
        auto again = call("sns/getMsgList", withPair(wang, { { "chatUserId", c.chatUserId } }));
        EXPECT_EQ(again->detailinfo()->getString("userGroupId"), pair);
        send(wang, pair, "您好");
    }
    // A refused opening made no conversation.
    EXPECT_LE(server().recordsForTesting("chats").size(), chats + opens);
}

TEST_F(StandinConversationsTest, MessageHomeFollowsWhatIsSent)
{
    auto wang = login(kTeacherWangPhone);
    auto lin = login(kHeadmasterPhone);

    // The demo's newest message heads the class group's row under its sender's name.
    auto classGroup = homeRow(wang, "9101");
    ASSERT_NE(classGroup, nullptr);
    EXPECT_EQ(classGroup->getString("content"), "刘欣怡妈妈：王老师，欣怡今天有点咳嗽，麻烦多留意一下。");
    EXPECT_EQ(classGroup->getString("createDateStr"), "12-14");

    // A message in a group moves its row to the top of every member's home.
    EXPECT_NE(homeIds(lin).front(), "9201");
    send(wang, "9201", "周三的公开课改到第三节。");
    auto group = homeRow(lin, "9201");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getString("content"), "王老师：周三的公开课改到第三节。");
    EXPECT_TRUE(isHourAndMinute(group->getString("createDateStr"))) << group->getString("createDateStr");
    EXPECT_EQ(homeIds(lin).front(), "9201");

    // A private chat shows once somebody wrote in it, named after the other person.
    auto opened = call("sns/getMsgList", withPair(wang, { { "chatUserId", "10001" } }));
    const std::string pair = opened->detailinfo()->getString("userGroupId");
    ASSERT_FALSE(pair.empty());
    auto privateIds = homeIds(lin, "2");
    EXPECT_EQ(std::find(privateIds.begin(), privateIds.end(), pair), privateIds.end());
    send(wang, pair, "林校长，下午的会议几点开始？");
    auto mine = homeRow(lin, pair, "2");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->getInt("groupType"), 4);
    EXPECT_EQ(mine->getString("name"), "王老师");
    EXPECT_EQ(mine->getString("content"), "林校长，下午的会议几点开始？");
    EXPECT_EQ(homeIds(lin).front(), pair);
    EXPECT_EQ(homeIds(lin, "1"), (std::vector<std::string> { "9201", "9101", "9102", "9202" }));

    // The answer shows on the other side, under the headmaster's name.
    send(lin, pair, "三点，在三楼会议室。");
    auto theirs = homeRow(wang, pair, "2");
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(theirs->getString("name"), "林校长");
    EXPECT_EQ(theirs->getString("content"), "三点，在三楼会议室。");
    EXPECT_EQ(homeIds(wang, "2"), (std::vector<std::string> { pair, "9311" }));
}

} // namespace
