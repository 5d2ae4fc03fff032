// The stand-in's group chats: who sees a group and who manages it, creating
// one with friends, members in and out, the name and one's own nickname, the
// message home's row following each change, and the mass sends.
#include "StandinFixture.h"

#include <string>
#include <vector>

namespace {

using namespace standin_testing;

// Drives the group and mass-send endpoints as several signed-in demo users and checks each reply's
// error flag, message and data. Changes are read back with further requests, often as a different
// user from the one who made them, so a test sees what the server answers each person. The two
// helpers do that reading: one lists a group's members, the other looks up the group's row in a
// message home. Steps inside a test build on each other, so their order matters.
class StandinGroupChatsTest : public StandinTest {
protected:
    std::vector<std::string> memberIds(const DataItemPtr& user, const std::string& groupId)
    {
        auto reply = call("group/getGroupUserList", withPair(user, { { "id", groupId } }));
        // A non-fatal check, because gtest's ASSERT macros need a void function; after an error
        // the helper still returns whatever items came.
        EXPECT_FALSE(reply->hasError()) << reply->message();
        std::vector<std::string> ids;
        // Reply order is kept, and callers compare whole vectors, so these checks pin the order of
        // members as well as who they are.
        for (std::size_t i = 0; i < reply->getItemsCount(); ++i)
            ids.push_back(reply->getItem(i)->getString("userId"));
        return ids;
    }

    // The name of the group's row in the user's message home, or "" when it has none.
    std::string homeRowName(const DataItemPtr& user, const std::string& groupId)
    {
        auto home = call("sns/getMsgHome", withPair(user));
        for (std::size_t i = 0; i < home->getItemsCount(); ++i)
            if (home->getItem(i)->getString("id") == groupId)
                return home->getItem(i)->getString("name");
        // A row whose name is empty gives the same result as no row, so a caller that must tell
        // them apart needs another check.
        return "";
    }
};

TEST_F(StandinGroupChatsTest, MembersSeeTheGroupAndOnlyItsOwnerManagesIt)
{
    auto wang = login(kTeacherWangPhone);
    auto chen = login(kTeacherChenPhone);
    auto nurse = login(kNursePhone);

    auto owned = call("group/getGroupUserList", withPair(wang, { { "id", "9201" } }));
    ASSERT_FALSE(owned->hasError()) << owned->message();
    EXPECT_EQ(owned->detailinfo()->getString("name"), "一年级教研组");
    // Type and flag are both 1 for the owner here and both 0 for Chen below, so they describe the
    // caller's standing in the group.
    EXPECT_EQ(owned->detailinfo()->getInt("type"), 1);
    EXPECT_EQ(owned->detailinfo()->getInt("flag"), 1);
    EXPECT_EQ(owned->detailinfo()->getString("nickName"), "王老师");
    EXPECT_EQ(memberIds(wang, "9201"), (std::vector<std::string> { "10001", "10002", "10003" }));

    auto member = call("group/getGroupUserList", withPair(chen, { { "id", "9201" } }));
    EXPECT_EQ(member->detailinfo()->getInt("type"), 0);
    EXPECT_EQ(member->detailinfo()->getInt("flag"), 0);

    // The text in what only labels a failure; message is compared exactly.
    struct Case {
        const char* what;
        DataItemPtr user;
        const char* path;
        httplib::Params form;
        const char* message;
    };
    // The rows also pin which check wins. The outsider adds 10001, who is already in the group,
    // yet is told they are not in it, so membership is tested before the target. Wang passes that
    // test for class group 9101 and is refused only as a non-owner. An empty name counts as a
    // missing parameter.
    const Case refused[] = {
        { "an outsider reads", nurse, "group/getGroupUserList", { { "id", "9201" } }, "您不在该群聊中" },
        { "a private chat is no group", wang, "group/getGroupUserList", { { "id", "9311" } }, "您不在该群聊中" },
        { "no group", wang, "group/getGroupUserList", {}, "缺少参数：id" },
        { "a member renames", chen, "group/updateGroup", { { "id", "9201" }, { "name", "x" } },
            "只有群主可以管理本群" },
        { "a member removes", chen, "group/deleteUser", { { "id", "9201" }, { "groupUserId", "10001" } },
            "只有群主可以管理本群" },
        { "an outsider adds", nurse, "group/addUser", { { "id", "9201" }, { "groupUserId", "10001" } },
            "您不在该群聊中" },
        { "a class group has no owner", wang, "group/updateGroup", { { "id", "9101" }, { "name", "x" } },
            "只有群主可以管理本群" },
        { "the owner removes themselves", wang, "group/deleteUser", { { "id", "9201" }, { "groupUserId", "10002" } },
            "不能删除自己" },
        { "an empty name", wang, "group/updateGroup", { { "id", "9201" }, { "name", "" } }, "缺少参数：name" },
        { "someone already in", wang, "group/addUser", { { "id", "9201" }, { "groupUserId", "10003" } },
            "所选好友已在群聊中" },
        { "not a friend", wang, "group/addUser", { { "id", "9201" }, { "groupUserId", "20003" } },
            "只能邀请您的好友加入群聊" },
        { "an outsider's nickname", nurse, "group/updateGroupUser", { { "id", "9201" }, { "nickName", "x" } },
            "您不在该群聊中" },
    };
    for (const auto& c : refused) {
        auto reply = call(c.path, withPair(c.user, c.form));
        EXPECT_TRUE(reply->hasError()) << c.what;
        // The error flag alone would also pass if a request were refused for the wrong reason.
        EXPECT_EQ(reply->message(), c.message) << c.what;
    }
    EXPECT_EQ(memberIds(wang, "9201"), (std::vector<std::string> { "10001", "10002", "10003" }))
        << "nothing refused changed the group";
}

TEST_F(StandinGroupChatsTest, ANewGroupIsRenamedAndChangesMembersInEveryonesMessageHome)
{
    auto wang = login(kTeacherWangPhone);
    auto chen = login(kTeacherChenPhone);

    // 10003 is listed twice and the creator not at all; the member list below has 10002 first,
    // then 10003 once, then 20001.
    auto created = call("group/createGroup", withPair(wang, { { "groupUserId", "10003,20001,10003" } }));
    ASSERT_FALSE(created->hasError()) << created->message();
    const std::string id = created->detailinfo()->getString("id");
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(memberIds(chen, id), (std::vector<std::string> { "10002", "10003", "20001" }));
    // No name was sent, so the row shows the default one, and Chen has it without having made any
    // request about the group.
    EXPECT_EQ(homeRowName(chen, id), "未命名");

    EXPECT_FALSE(call("group/updateGroup", withPair(wang, { { "id", id }, { "name", "运动会筹备" } }))->hasError());
    EXPECT_EQ(homeRowName(wang, id), "运动会筹备");
    EXPECT_EQ(homeRowName(chen, id), "运动会筹备");

    // Chen does not own the group: changing one's own nickname takes membership only, unlike the
    // rename above.
    EXPECT_FALSE(call("group/updateGroupUser", withPair(chen, { { "id", id }, { "nickName", "嘉怡" } }))->hasError());
    auto seen = call("group/getGroupUserList", withPair(wang, { { "id", id } }));
    // Item 1 is Chen because members are listed as 10002, 10003, 20001.
    EXPECT_EQ(seen->getItem(1)->getString("nickName"), "嘉怡") << "each sees Chen's nickname in the group";
    // The detail part carries the caller's own nickname, so Wang's is untouched by Chen's change.
    EXPECT_EQ(seen->detailinfo()->getString("nickName"), "王老师");

    EXPECT_FALSE(call("group/addUser", withPair(wang, { { "id", id }, { "groupUserId", "10001" } }))->hasError());
    EXPECT_FALSE(call("group/deleteUser", withPair(wang, { { "id", id }, { "groupUserId", "10003" } }))->hasError());
    // 10001 comes last although its number is the smallest: a new member is appended, and removing
    // 10003 leaves the others in place.
    EXPECT_EQ(memberIds(wang, id), (std::vector<std::string> { "10002", "20001", "10001" }));
    EXPECT_EQ(homeRowName(chen, id), "") << "a removed member no longer sees the group";
    EXPECT_TRUE(call("group/getGroupUserList", withPair(chen, { { "id", id } }))->hasError());

    struct Case {
        const char* groupUserId;
        const char* message;
    };
    // Naming oneself (10002) is answered as a malformed parameter, just like 99999, while 10004
    // gets the separate answer for someone who is not a friend.
    const Case refused[] = {
        { "", "缺少参数：groupUserId" },
        { "10002", "参数格式错误：groupUserId" },
        { "99999", "参数格式错误：groupUserId" },
        { "10004", "只能邀请您的好友加入群聊" },
    };
    for (const auto& c : refused)
        EXPECT_EQ(call("group/createGroup", withPair(wang, { { "groupUserId", c.groupUserId } }))->message(), c.message)
            << c.groupUserId;
}

TEST_F(StandinGroupChatsTest, MassSendingRightsAndTextsToChosenPeople)
{
    auto wang = login(kTeacherWangPhone);
    auto chen = login(kTeacherChenPhone);
    struct Case {
        DataItemPtr user;
        const char* groupId;
        bool error;
        bool mass;
    };
    // Lacking the right is not an error: Chen, a plain member of 9201, gets a normal reply with
    // isMass false. Wang has the right in 9101 too, a group the first test shows he cannot manage.
    const Case rights[] = {
        { wang, "9101", false, true },
        { wang, "9201", false, true },
        { chen, "9201", false, false },
        { chen, "9101", true, false },
        { wang, "9301", true, false },
    };
    for (const auto& c : rights) {
        auto reply = call("sns/getMass", withPair(c.user, { { "id", c.groupId } }));
        EXPECT_EQ(reply->hasError(), c.error) << c.groupId;
        // Rows that expect an error are read as well, so a refused reply must also come out as
        // false.
        EXPECT_EQ(reply->detailinfo()->getBool("isMass"), c.mass) << c.groupId;
    }

    auto sent = call("sns/sendMsgToUser", withPair(wang, { { "ids", "20001,20003" }, { "content", "明天带水彩笔" } }));
    ASSERT_FALSE(sent->hasError()) << sent->message();
    auto chats = call("sns/getChatGroupsMsg", withPair(wang));
    int withText = 0;
    // Counts chats showing the text: two recipients must give 2, where one shared chat would give
    // 1.
    for (std::size_t i = 0; i < chats->getItemsCount(); ++i)
        withText += chats->getItem(i)->getString("content") == "明天带水彩笔" ? 1 : 0;
    EXPECT_EQ(withText, 2) << "one private chat each, 20003 shares the class group";

    // 20001 was accepted above, so adding 10002, the sender, is what gets the second form refused:
    // one bad id fails the request. Content of only spaces and a line break is refused too.
    const httplib::Params refused[] = {
        { { "ids", "20004" }, { "content", "x" } },
        { { "ids", "20001,10002" }, { "content", "x" } },
        { { "ids", "20001" }, { "content", "  \n" } },
        { { "content", "x" } },
    };
    for (const auto& form : refused)
        EXPECT_TRUE(call("sns/sendMsgToUser", withPair(wang, form))->hasError());
}

} // namespace
