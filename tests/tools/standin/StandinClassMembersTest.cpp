// The stand-in's schools, classes and children for the class pages: the
// headmaster's two schools, class member changes kept for the next read,
// each refusal with its message, dictionaries and institution names.

#include "StandinFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace standin_testing;

// Each helper sends or reads one reply and reduces it to a list of strings, so a test can compare
// a whole list in one expectation. The children and the teachers of a class come from the same
// operation but sit in different places of its reply, hence the two readers below.
class StandinClassMembersTest : public StandinTest {
protected:
    // One value per item, in reply order, so comparing the result checks the number of rows and
    // their order as well as the values. The reply must not be null.
    std::vector<std::string> column(const DataResultPtr& reply, const char* key)
    {
        std::vector<std::string> values;
        for (std::size_t i = 0; i < reply->getItemsCount(); ++i)
            values.push_back(reply->getItem(i)->getString(key));
        return values;
    }

    // The children are the items of the class reply. Every call sends a new request, so a test can
    // call it after a change to see what the server kept.
    std::vector<std::string> childrenOf(const DataItemPtr& user, const std::string& classId)
    {
        return column(call("studentinfo/getClassInfo", withPair(user, { { "classId", classId } })), "id");
    }

    // The teachers are not items of the reply: they are an array in its detail record, under their
    // own key userId.
    std::vector<std::string> teachersOf(const DataItemPtr& user, const std::string& classId)
    {
        auto info = call("studentinfo/getClassInfo", withPair(user, { { "classId", classId } }));
        std::vector<std::string> ids;
        auto teachers = info->detailinfo()->getDataItemArray("teachers");
        // Without a teachers array the loop does not run and the list stays empty, so the caller's
        // comparison fails with a readable difference instead of a null access.
        for (std::size_t i = 0; teachers && i < teachers->size(); ++i)
            ids.push_back(teachers->getItem(i)->getString("userId"));
        return ids;
    }
};

TEST_F(StandinClassMembersTest, TheHeadmasterHasTwoSchoolsWithClassesOfSeveralGrades)
{
    auto headmaster = login(kHeadmasterPhone);
    auto schools = call("studentinfo/getSchoolList", withPair(headmaster));
    // Both schools must come in this order. The teacher below, asked through the same operation,
    // sees the first one only.
    EXPECT_EQ(column(schools, "id"), (std::vector<std::string> { "2001", "2002" }));
    EXPECT_EQ(column(call("studentinfo/getSchoolList", withPair(login(kTeacherWangPhone))), "id"),
        std::vector<std::string> { "2001" });

    auto kindergarten = call("studentinfo/getClassList", withPair(headmaster, { { "schoolId", "2002" } }));
    ASSERT_FALSE(kindergarten->hasError()) << kindergarten->message();
    EXPECT_EQ(column(kindergarten, "name"), (std::vector<std::string> { "小一班", "中一班", "大一班", "大二班" }));
    // The counts are compared as strings because column reads every field with getString. 大一班 with
    // 6 and 大二班 with 5 are the numbers the transfer in the next test starts from.
    EXPECT_EQ(column(kindergarten, "count"), (std::vector<std::string> { "6", "6", "6", "5" }));
    // Only the first row is looked at; indexing it relies on the list having rows, which the two
    // expectations before it would report if it had none.
    EXPECT_EQ(column(kindergarten, "schoolId")[0], "2002");
    auto school = call("studentinfo/getClassList", withPair(headmaster, { { "schoolId", "2001" } }));
    EXPECT_EQ(column(school, "count"), (std::vector<std::string> { "5", "4", "8" }));
    // A school the teacher does not belong to.
    EXPECT_EQ(
        call("studentinfo/getClassList", withPair(login(kTeacherWangPhone), { { "schoolId", "2002" } }))->message(),
        "学校信息有误");

    // 313 is 大一班 of the second school. Its six items agree with the third count in the class list
    // above.
    auto info = call("studentinfo/getClassInfo", withPair(headmaster, { { "classId", "313" } }));
    ASSERT_FALSE(info->hasError());
    EXPECT_EQ(info->detailinfo()->getString("className"), "大一班");
    EXPECT_EQ(info->detailinfo()->getString("gradeId"), "1113");
    EXPECT_EQ(info->detailinfo()->getString("schoolId"), "2002");
    // A fatal check, because the next lines read item 0 and would have nothing to read in an empty
    // reply.
    ASSERT_EQ(info->getItemsCount(), 6u);
    EXPECT_FALSE(info->getItem(0)->getString("childName").empty());
    // Only the length is checked: eleven digits is the length of a mainland mobile number.
    EXPECT_EQ(info->getItem(0)->getString("keeperMobile").size(), 11u);
    auto teachers = info->detailinfo()->getDataItemArray("teachers");
    // Stops the test when the array is missing or has another size, since index 1 is read next.
    ASSERT_TRUE(teachers && teachers->size() == 2);
    EXPECT_EQ(teachers->getItem(1)->getString("roleName"), "配班老师");
    EXPECT_EQ(teachers->getItem(1)->getString("phone"), "13800000025");

    auto grade = call(
        "studentinfo/getClassListByGrade", withPair(headmaster, { { "gradeId", "1113" }, { "schoolId", "2002" } }));
    // The same classes as in the class list, narrowed to one grade: of the four only the two 大
    // classes remain. Here the name is under value, not under name.
    EXPECT_EQ(column(grade, "value"), (std::vector<std::string> { "大一班", "大二班" }));
}

TEST_F(StandinClassMembersTest, ChangesShowOnTheNextRead)
{
    // The steps below build on each other: the removal from 314 needs the child and the teacher
    // that the transfer put there.
    auto headmaster = login(kHeadmasterPhone);
    // Transfer a child and a teacher from 大一班 to 大二班.
    auto moved = call("studentinfo/changeClass",
        withPair(headmaster,
            { { "studentIds", "5030" }, { "userIds", "10025" }, { "newClassId", "314" }, { "schoolId", "2002" },
                { "oldClassId", "313" } }));
    ASSERT_FALSE(moved->hasError()) << moved->message();
    // One child leaves and one arrives: 313 goes from 6 to 5 and 314 from 5 to 6.
    EXPECT_EQ(childrenOf(headmaster, "313").size(), 5u);
    auto after = childrenOf(headmaster, "314");
    EXPECT_EQ(after.size(), 6u);
    // The size alone would not show which child arrived, so the id is looked for, at whatever
    // place it stands.
    EXPECT_NE(std::find(after.begin(), after.end(), "5030"), after.end());
    EXPECT_EQ(teachersOf(headmaster, "313"), std::vector<std::string> { "10024" });
    // The order is part of the check: the teacher who moved comes after the one already there.
    EXPECT_EQ(teachersOf(headmaster, "314"), (std::vector<std::string> { "10026", "10025" }));

    // Remove it again, and a teacher.
    ASSERT_FALSE(call("studentinfo/deleteClassMember",
        withPair(headmaster,
            { { "studentIds", "5030" }, { "userIds", "10025" }, { "classId", "314" }, { "schoolId", "2002" } }))
                     ->hasError());
    // 314 is back to the five children it had before the transfer, and 10026 is again its one
    // teacher.
    EXPECT_EQ(childrenOf(headmaster, "314").size(), 5u);
    EXPECT_EQ(teachersOf(headmaster, "314"), std::vector<std::string> { "10026" });

    // Upgrade: the grade and the name follow.
    ASSERT_FALSE(
        call("studentinfo/upgradeClass", withPair(headmaster, { { "gradeId", "1111" }, { "id", "311" } }))->hasError());
    // The upgrade form names the grade the class is leaving, 1111, with the class under id. The
    // server finds the next grade itself, so the class reads back as 1112 with the matching name.
    auto upgraded = call("studentinfo/getClassInfo", withPair(headmaster, { { "classId", "311" } }))->detailinfo();
    EXPECT_EQ(upgraded->getString("className"), "中一班");
    EXPECT_EQ(upgraded->getString("gradeStr"), "中班");
    EXPECT_EQ(upgraded->getString("gradeId"), "1112");

    // Add a child with only the second phone.
    auto added = call("studentinfo/addStudentInfo",
        withPair(headmaster,
            { { "classId", "303" }, { "childName", "秦小雨" }, { "keeperMobile", "" },
                { "othKeeperMobile", "13912345678" } }));
    // An empty keeperMobile is accepted here because othKeeperMobile is filled. The refusals test
    // has the opposite case, where neither number is given.
    ASSERT_FALSE(added->hasError()) << added->message();
    auto info = call("studentinfo/getClassInfo", withPair(headmaster, { { "classId", "303" } }));
    // A new child stands last in the class, so back() finds the row without knowing its id
    // beforehand.
    EXPECT_EQ(column(info, "childName").back(), "秦小雨");
    // The id in the reply to the add must be the one the class list shows, so that a page can go
    // on with the new child without reading the list again.
    EXPECT_EQ(column(info, "id").back(), added->detailinfo()->getString("id"));
}

TEST_F(StandinClassMembersTest, RefusalsCarryTheirMessage)
{
    // Two users are needed: most refusals are about the form and use the headmaster, while the
    // missing right to a class shows only with a teacher who does not teach it.
    auto headmaster = login(kHeadmasterPhone);
    auto chen = login(kTeacherChenPhone);
    // The user is part of the case because one refusal depends on who asks and not on what is
    // sent.
    struct Case {
        const char* path;
        DataItemPtr user;
        httplib::Params form;
        const char* message;
    };
    // The forms are near misses: child 5006 is not in class 301, class 301 is sent with school
    // 2002, and a class is asked to move a child to itself. For upgradeClass the gradeId has to be
    // the present grade, so 1102 is refused for 301, while 1113 is right for 313 but has no grade
    // above it.
    const std::vector<Case> cases = {
        { "studentinfo/deleteClassMember", headmaster, { { "classId", "301" }, { "schoolId", "2001" } },
            "请选择老师或小朋友" },
        { "studentinfo/deleteClassMember", headmaster,
            { { "studentIds", "5006" }, { "userIds", "" }, { "classId", "301" }, { "schoolId", "2001" } },
            "所选成员不在该班级" },
        { "studentinfo/deleteClassMember", chen, { { "studentIds", "5001" }, { "classId", "301" } },
            "您没有该班级的权限" },
        { "studentinfo/deleteClassMember", headmaster,
            { { "studentIds", "5001" }, { "classId", "301" }, { "schoolId", "2002" } }, "学校信息有误" },
        { "studentinfo/deleteClassMember", headmaster, { { "studentIds", "5001" } }, "缺少参数：classId" },
        { "studentinfo/changeClass", headmaster,
            { { "studentIds", "5001" }, { "newClassId", "301" }, { "oldClassId", "301" }, { "schoolId", "2001" } },
            "已在该班级，无需转班" },
        { "studentinfo/changeClass", headmaster,
            { { "studentIds", "5001" }, { "newClassId", "311" }, { "oldClassId", "301" }, { "schoolId", "2001" } },
            "班级信息有误" },
        { "studentinfo/changeClass", headmaster, { { "studentIds", "5001" }, { "oldClassId", "301" } },
            "缺少参数：newClassId" },
        { "studentinfo/upgradeClass", headmaster, { { "id", "301" } }, "缺少参数：gradeId" },
        { "studentinfo/upgradeClass", headmaster, { { "gradeId", "1102" }, { "id", "301" } }, "年级信息有误" },
        { "studentinfo/upgradeClass", headmaster, { { "gradeId", "1113" }, { "id", "313" } },
            "已是最高年级，不能升班" },
        { "studentinfo/addStudentInfo", headmaster, { { "classId", "301" }, { "childName", "" } },
            "缺少参数：childName" },
        { "studentinfo/addStudentInfo", headmaster, { { "classId", "301" }, { "childName", "秦雨" } },
            "两个电话号码不能同时为空。" },
        { "studentinfo/addStudentInfo", headmaster,
            { { "classId", "301" }, { "childName", "秦雨" }, { "keeperMobile", "1391234" } },
            "参数格式错误：keeperMobile" },
        { "dict/getDict", headmaster, {}, "缺少参数：type" },
        { "dict/getDict", headmaster, { { "type", "x1" } }, "参数格式错误：type" },
        { "dict/getProviderName", headmaster, {}, "缺少参数：key" },
    };
    for (const auto& c : cases) {
        // Names the operation and the expected message in a failure, since all cases run through
        // the same expectations.
        SCOPED_TRACE(std::string(c.path) + " " + c.message);
        auto reply = call(c.path, withPair(c.user, c.form));
        EXPECT_TRUE(reply->hasError());
        EXPECT_EQ(reply->message(), c.message);
    }
    // Nothing changed.
    EXPECT_EQ(childrenOf(headmaster, "301").size(), 5u);
}

TEST_F(StandinClassMembersTest, DictionariesAndInstitutions)
{
    auto user = login(kTeacherWangPhone);
    auto nations = call("dict/getDict", withPair(user, { { "type", "19" } }));
    ASSERT_FALSE(nations->hasError());
    EXPECT_EQ(nations->getItem(0)->getString("value"), "汉族");
    EXPECT_FALSE(nations->getItem(0)->getString("id").empty());
    // 99 is a well-formed type without entries, so it answers an empty list and no error. A type
    // that is not a number, such as x1, is refused instead.
    EXPECT_EQ(call("dict/getDict", withPair(user, { { "type", "99" } }))->getItemsCount(), 0u);

    auto all = call("dict/getProviderName", withPair(user, { { "key", "" } }));
    // An empty key matches every institution. Leaving the key out altogether is an error, as the
    // refusals test shows.
    EXPECT_EQ(all->getItemsCount(), 12u);
    struct Case {
        const char* key;
        std::vector<std::string> names;
    };
    // The second key is written in Latin letters with mixed case and still finds a name containing
    // 围棋. The last key matches nothing, which gives an empty list and no error.
    for (const auto& c : std::vector<Case> { { "青禾", { "青禾少儿编程中心", "青禾钢琴艺术中心" } },
             { "WeiQi", { "智慧树围棋道场" } }, { "  ", {} }, { "无此机构", {} } }) {
        SCOPED_TRACE(c.key);
        auto found = call("dict/getProviderName", withPair(user, { { "key", c.key } }));
        ASSERT_FALSE(found->hasError());
        // The blank key needs its own branch: its names list is left empty in the table, yet it
        // must find all twelve institutions, just as the empty key does.
        if (std::string(c.key) == "  ")
            EXPECT_EQ(found->getItemsCount(), 12u) << "blanks around the key are set aside";
        else
            EXPECT_EQ(column(found, "value"), c.names);
    }
}

} // namespace
