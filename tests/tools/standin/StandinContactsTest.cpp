// The stand-in's contacts: friends with remarks, friend requests by id and by
// phone (registered, unknown, malformed), group chats and the conversations
// with parents.
#include "StandinFixture.h"

#include <set>
#include <string>
#include <vector>

namespace {

using namespace standin_testing;

// Most tests here change the friendships and read them back through friendIds, which asks the
// server again each time.
class StandinContactsTest : public StandinTest {
protected:
    // Returns a set because the order of the friends is not part of what these tests promise. A
    // failed request is reported here, so callers only compare ids.
    std::set<std::string> friendIds(const DataItemPtr& user)
    {
        auto reply = call("group/getFriendList", withPair(user));
        EXPECT_FALSE(reply->hasError()) << reply->message();
        std::set<std::string> ids;
        for (std::size_t i = 0; i < reply->getItemsCount(); ++i)
            ids.insert(reply->getItem(i)->getString("id"));
        return ids;
    }
};

TEST_F(StandinContactsTest, FriendsCarryTheRemarkAsTheirNicknameAndTheProfileSaysWhoIsAFriend)
{
    auto wang = login(kTeacherWangPhone);
    EXPECT_EQ(friendIds(wang), (std::set<std::string> { "10001", "10003", "20001", "20002" }));
    auto list = call("group/getFriendList", withPair(wang));
    // The row is searched for instead of indexed, since its place is not fixed. If it were absent
    // the loop would check nothing; the comparison of ids above already makes sure that 20001 is
    // in the list.
    for (std::size_t i = 0; i < list->getItemsCount(); ++i) {
        auto row = list->getItem(i);
        if (row->getString("id") == "20001") {
            EXPECT_EQ(row->getString("nickName"), "小雨妈妈");
            EXPECT_EQ(row->getString("name"), "王秀兰");
            EXPECT_EQ(row->getString("phone"), "13700005001");
        }
    }

    auto friendProfile = call("group/getFriendInfo", withPair(wang, { { "id", "20001" } }));
    ASSERT_FALSE(friendProfile->hasError());
    EXPECT_EQ(friendProfile->detailinfo()->getInt("isFriend"), 1);
    // The profile keeps the person's own nickname, 李小雨妈妈, where the list showed the remark 小雨妈妈 in
    // the same field.
    EXPECT_EQ(friendProfile->detailinfo()->getString("nickName"), "李小雨妈妈");
    auto stranger = call("group/getFriendInfo", withPair(wang, { { "id", "20003" } }));
    // A profile can be read without being friends. isFriend tells the two apart, and the remark is
    // then empty.
    EXPECT_EQ(stranger->detailinfo()->getInt("isFriend"), 0);
    EXPECT_EQ(stranger->detailinfo()->getString("remark"), "");
    EXPECT_TRUE(call("group/getFriendInfo", withPair(wang, { { "id", "99999" } }))->hasError());

    EXPECT_FALSE(
        call("group/updateFriendInfo", withPair(wang, { { "id", "20001" }, { "remark", "班长妈妈" } }))->hasError());
    // Read back through another operation, so the reply to the change is not all that vouches for
    // it.
    EXPECT_EQ(call("group/getFriendInfo", withPair(wang, { { "id", "20001" } }))->detailinfo()->getString("remark"),
        "班长妈妈");
    EXPECT_TRUE(call("group/updateFriendInfo", withPair(wang, { { "id", "20003" }, { "remark", "x" } }))->hasError())
        << "only a friend takes a remark";
}

TEST_F(StandinContactsTest, FriendRequestsByPhoneAndByIdAreAnsweredAsTheNumberDeserves)
{
    auto wang = login(kTeacherWangPhone);
    // error and redirect are separate, because a number that nobody registered is no failure: the
    // reply is a normal one that tells the page to offer an invitation.
    struct Case {
        const char* phone;
        bool error;
        bool redirect;
        const char* message;
    };
    // The order matters. The first case makes the friendship and the second sends the same number
    // again, which is why it is refused. The first also shows the clean-up of typed numbers: +86
    // 137-0000-5003 loses its country code and dashes and becomes 13700005003.
    const Case cases[] = {
        { "+86 137-0000-5003", false, false, "已添加好友" },
        { "13700005003", true, false, "对方已经是您的好友" },
        { "13912345678", false, true, "该号码还没有注册，快邀请TA加入吧" },
        { "1234", true, false, "手机号码格式不正确" },
        { "13800000002", true, false, "不能添加自己为好友" },
    };
    for (const auto& c : cases) {
        auto reply = call("group/addFriend", withPair(wang, { { "phone", c.phone }, { "nickName", "思琪妈妈" } }));
        EXPECT_EQ(reply->hasError(), c.error) << c.phone;
        // The flag is read for refusals too and must be false there, so an error never sends the
        // page to the invitation.
        EXPECT_EQ(reply->detailinfo()->getBool("redirect"), c.redirect) << c.phone;
        EXPECT_EQ(reply->message(), c.message) << c.phone;
    }
    // Of the five numbers only the first led to a friendship, and this finds its owner in the
    // list.
    EXPECT_TRUE(friendIds(wang).contains("20003"));
    // The typed nickname is the new friend's remark; the friendship goes both ways.
    EXPECT_EQ(call("group/getFriendInfo", withPair(wang, { { "id", "20003" } }))->detailinfo()->getString("remark"),
        "思琪妈妈");

    auto chen = login(kTeacherChenPhone);
    // A request by user id needs neither a phone nor a nickname. An unknown id is refused below,
    // and so is a form with neither id nor phone.
    EXPECT_FALSE(call("group/addFriend", withPair(chen, { { "friendUserId", "20001" } }))->hasError());
    EXPECT_TRUE(friendIds(chen).contains("20001"));
    EXPECT_TRUE(call("group/addFriend", withPair(chen, { { "friendUserId", "nobody" } }))->hasError());
    EXPECT_TRUE(call("group/addFriend", withPair(chen))->hasError());
}

TEST_F(StandinContactsTest, GroupsAndConversationsWithParents)
{
    auto wang = login(kTeacherWangPhone);
    auto groups = call("group/getMyGroupList", withPair(wang));
    std::vector<std::string> names;
    for (std::size_t i = 0; i < groups->getItemsCount(); ++i)
        names.push_back(groups->getItem(i)->getString("name"));
    // The whole list is compared, so the order of the groups and the absence of others are checked
    // too.
    EXPECT_EQ(names, (std::vector<std::string> { "一年级(1)班家长群", "一年级教研组" }));

    auto chats = call("sns/getChatGroupsMsg", withPair(wang));
    ASSERT_FALSE(chats->hasError());
    // Fatal, because items 0 and 1 are read next.
    ASSERT_EQ(chats->getItemsCount(), 2u);
    EXPECT_EQ(chats->getItem(0)->getString("nickName"), "一年级(1)班家长群");
    // The group chat and the private conversation share one list; the private one, last active a
    // day earlier, stands second.
    auto privateChat = chats->getItem(1);
    EXPECT_EQ(privateChat->getString("id"), "9311");
    // This list names the parent by her own nickname, not by the remark that the friend list
    // shows.
    EXPECT_EQ(privateChat->getString("nickName"), "李小雨妈妈");
    EXPECT_EQ(privateChat->getString("content"), "谢谢王老师！今天她带了保温杯。");
    EXPECT_EQ(privateChat->getString("count"), "1") << "one message came after the teacher's last";
    // The times read as in the message home: the day of an earlier message.
    EXPECT_EQ(chats->getItem(0)->getString("createDateStr"), "12-14");
    // Only month and day are given, without a year or a time.
    EXPECT_EQ(privateChat->getString("createDateStr"), "12-13");
}

} // namespace
