// The stand-in's members of an institution's courses and its insurance
// gifts: lists scoped to the institution, a student saved with a photo, a
// refused edit that changes nothing, an import, parents and teachers added,
// and the gifts the institution's invitations record.

#include "StandinFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace standin_testing;

class StandinCourseMembersTest : public StandinTest {
protected:
    void SetUp() override
    {
        StandinTest::SetUp();
        provider = login(kProviderPhone);
    }

    // Keeps the rows in reply order, so comparing the result with a literal list checks the order
    // and the number of rows as well as the values. A reply without rows gives an empty vector.
    std::vector<std::string> column(const DataResultPtr& reply, const char* key)
    {
        std::vector<std::string> values;
        for (std::size_t i = 0; i < reply->getItemsCount(); ++i)
            values.push_back(reply->getItem(i)->getString(key));
        return values;
    }

    // Takes the fields by value, so the parts added here do not reach the caller's list, which a
    // test reuses for its next save. The user id and token go in as text parts because the body is
    // multipart and is posted directly instead of through call.
    DataResultPtr saveStudent(const char* path, httplib::MultipartFormDataItems fields, bool withPhoto)
    {
        // The bytes open with the PNG signature although the part is named and typed as a JPEG, so
        // a save that succeeds shows that the two need not agree.
        if (withPhoto)
            fields.insert(fields.begin(), { "image", "\x89PNG\r\n\x1a\nstudent photo", "photo.jpg", "image/jpeg" });
        fields.push_back({ "userId", provider->getString("userId"), "", "" });
        fields.push_back({ "userToken", provider->getString("userToken"), "", "" });
        return envelopeOf(client().Post((std::string("/1/") + path + ".do").c_str(), fields));
    }

    // Null until SetUp has logged in. It must carry userId and userToken, which saveStudent reads
    // from it.
    DataItemPtr provider;
};

TEST_F(StandinCourseMembersTest, ListsAreTheCoursesOwnAndOtherInstitutionsSeeNone)
{
    auto students = call("provider/getChildrenList", withPair(provider, { { "id", "6501" } }));
    ASSERT_FALSE(students->hasError()) << students->message();
    EXPECT_EQ(column(students, "realName"), (std::vector<std::string> { "李小雨", "刘子轩", "张一诺" }));
    EXPECT_EQ(column(students, "count"), (std::vector<std::string> { "1", "1", "1" }));
    auto parents = call("provider/getRelativeList", withPair(provider, { { "id", "6501" } }));
    EXPECT_EQ(column(parents, "nickName"), (std::vector<std::string> { "李妈妈", "刘爸爸", "张妈妈" }));
    auto teachers = call("provider/getTeacherList", withPair(provider, { { "id", "6501" } }));
    EXPECT_EQ(column(teachers, "realName"), (std::vector<std::string> { "孙雅琴", "郑晓彤" }));
    auto courses = call("provider/getOtherCourseList", withPair(provider, { { "id", "6501" } }));
    EXPECT_EQ(courses->getItemsCount(), 5u);

    // One reply carries two lists: detailinfo holds the student's courses, two of them although
    // the request names only 6501, and the rows hold the related person.
    auto info = call("provider/getChildrenInfo", withPair(provider, { { "id", "6701" }, { "courseId", "6501" } }));
    ASSERT_FALSE(info->hasError());
    EXPECT_EQ(info->detailinfo()->getDataItemArray("courses")->size(), 2u);
    EXPECT_EQ(column(info, "realName"), std::vector<std::string> { "李娟" });

    // A course of another institution, and an account that is no institution's.
    EXPECT_EQ(call("provider/getChildrenList", withPair(provider, { { "id", "6511" } }))->message(), "课程不存在");
    auto teacher = login(kTeacherWangPhone);
    // The two requests treat a school account differently: the student's details must fail with an
    // error, while for the gift list only the absence of rows is checked.
    EXPECT_TRUE(call("provider/getChildrenInfo", withPair(teacher, { { "id", "6701" } }))->hasError());
    EXPECT_TRUE(call("insurance/getPolicyList", withPair(teacher, { { "pageno", "1" }, { "pagesize", "20" } }))
                    ->items()
                    ->isEmpty());
}

TEST_F(StandinCourseMembersTest, AStudentIsSavedWithAPhotoAndARefusedEditChangesNothing)
{
    // A complete valid form, used three times: as it stands for the create, with one value swapped
    // for each refused edit, and with a bad picture at the end.
    httplib::MultipartFormDataItems fields {
        { "realName", "王小明", "", "" },
        { "birthdayStr", "2018-06-01", "", "" },
        { "sex", "1", "", "" },
        { "courseIds", "6501,6502", "", "" },
        { "community", "青桐花园", "", "" },
    };
    auto created = saveStudent("provider/createChildrenInfo", fields, true);
    ASSERT_FALSE(created->hasError()) << created->message();
    const std::string id = created->detailinfo()->getString("id");
    auto info = call("provider/getChildrenInfo", withPair(provider, { { "id", id } }));
    EXPECT_NE(info->detailinfo()->getString("headImgUrl").find("/img/"), std::string::npos);
    EXPECT_FALSE(info->detailinfo()->getString("ageStr").empty());
    // Looks in 6502, the second id of "6501,6502", so the test would fail if only the first course
    // of the list were taken.
    const auto ids = column(call("provider/getChildrenList", withPair(provider, { { "id", "6502" } })), "id");
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end());

    struct Case {
        const char* key;
        const char* value;
        const char* message;
    };
    // Each row spoils a single field: a blank name, a thirteenth month, a course the institution
    // does not own, and no course at all.
    const Case refused[] = {
        { "realName", " ", "请输入学生姓名" },
        { "birthdayStr", "2018-13-01", "参数格式错误：birthdayStr" },
        { "courseIds", "6511", "课程不存在" },
        { "courseIds", "", "请选择所学课程" },
    };
    for (const auto& wanted : refused) {
        httplib::MultipartFormDataItems edit { { "id", id, "", "" } };
        // Rebuilds the whole form for each case. For birthdayStr it sends the id, the name 王小明,
        // then 2018-13-01, then the other fields unchanged, so the refusal can only come from the
        // swapped field. A case whose key is not in fields would send a valid edit.
        for (const auto& field : fields)
            edit.push_back(
                field.name == wanted.key ? httplib::MultipartFormData { wanted.key, wanted.value, "", "" } : field);
        auto reply = saveStudent("provider/saveChildrenInfo", edit, false);
        EXPECT_EQ(reply->message(), wanted.message) << wanted.key;
    }
    // Read once after all four refusals. A partly applied edit would show here as a blank name or
    // as courseIds of "6511" or "".
    auto unchanged = call("provider/getChildrenInfo", withPair(provider, { { "id", id } }));
    EXPECT_EQ(unchanged->detailinfo()->getString("realName"), "王小明");
    EXPECT_EQ(unchanged->detailinfo()->getString("courseIds"), "6501,6502");

    // Not a picture: refused.
    httplib::MultipartFormDataItems bad = fields;
    // Same part name, file name and type as the picture saveStudent adds, so the content is the
    // only difference. The call passes false for withPhoto to keep this the form's only image
    // part.
    bad.push_back({ "image", "plain text", "photo.jpg", "image/jpeg" });
    EXPECT_EQ(saveStudent("provider/createChildrenInfo", bad, false)->message(), "只能上传4MB以内的图片");
}

TEST_F(StandinCourseMembersTest, ImportParentsAndTeachersShowOnTheNextRead)
{
    auto imported
        = call("provider/importChildren", withPair(provider, { { "studentId", "6704" }, { "courseId", "6501" } }));
    ASSERT_FALSE(imported->hasError()) << imported->message();
    // Repeats the same import, which must be refused; the student would otherwise stand in the
    // course twice.
    EXPECT_EQ(call("provider/importChildren", withPair(provider, { { "studentId", "6704" }, { "courseId", "6501" } }))
                  ->message(),
        "该学生已在本课程中");

    auto parent = call("provider/createRelativeInfo",
        withPair(provider,
            { { "realName", "陈红" }, { "phone", "13900000041" }, { "childrenIds", "6704" },
                { "relationshipId", "302" }, { "relationshipValue", "妈妈" }, { "courseId", "6501" } }));
    ASSERT_FALSE(parent->hasError()) << parent->message();
    auto students = call("provider/getChildrenList", withPair(provider, { { "id", "6501" } }));
    // Names and counts come from the same reply, so back() is the same student in both. The
    // imported student is expected at the end of the list.
    auto names = column(students, "realName");
    auto counts = column(students, "count");
    ASSERT_EQ(names.back(), "陈乐乐");
    EXPECT_EQ(counts.back(), "1");
    EXPECT_EQ(
        column(call("provider/getRelativeList", withPair(provider, { { "id", "6501" } })), "realName").back(), "陈红");
    EXPECT_EQ(call("provider/createRelativeInfo",
                  withPair(provider,
                      { { "realName", "陈红" }, { "phone", "139" }, { "childrenIds", "6704" },
                          { "relationshipValue", "妈妈" }, { "courseId", "6501" } }))
                  ->message(),
        "手机号码格式不正确");

    auto fresh = call("provider/createTeacherInfo",
        withPair(provider, { { "realName", "周老师" }, { "phone", "13900000071" }, { "courseId", "6501" } }));
    EXPECT_TRUE(fresh->detailinfo()->getBool("redirect")) << "a teacher who has not joined is invited";
    // This phone belongs to a teacher already known, so there is no redirect and the teacher joins
    // 6505 at once. The list below expects that teacher ahead of 吴浩, unlike the imported student,
    // who comes last.
    auto known = call("provider/createTeacherInfo",
        withPair(provider, { { "realName", "孙雅琴" }, { "phone", "13900000021" }, { "courseId", "6505" } }));
    EXPECT_FALSE(known->detailinfo()->getBool("redirect"));
    EXPECT_EQ(column(call("provider/getTeacherList", withPair(provider, { { "id", "6505" } })), "realName"),
        (std::vector<std::string> { "孙雅琴", "吴浩" }));
}

TEST_F(StandinCourseMembersTest, AnInsuranceInvitationRecordsTheGiftNewestFirst)
{
    auto before = call("insurance/getPolicyList", withPair(provider, { { "pageno", "1" }, { "pagesize", "2" } }));
    ASSERT_FALSE(before->hasError());
    EXPECT_EQ(before->getItemsCount(), 2u);
    EXPECT_EQ(before->totalCount(), 5u);
    // Pages count from 1. With five gifts and two to a page, page 3 holds the one left over, while
    // totalCount above is 5 whatever the page size.
    EXPECT_EQ(call("insurance/getPolicyList", withPair(provider, { { "pageno", "3" }, { "pagesize", "2" } }))
                  ->getItemsCount(),
        1u);
    EXPECT_EQ(call("insurance/getPolicyList", withPair(provider))->message(), "缺少参数：pageno");

    auto invited = call("share/inviteUser",
        withPair(provider, { { "type", "3" }, { "phone", "13900000061" }, { "nickName", "王芳" } }));
    ASSERT_FALSE(invited->hasError()) << invited->message();
    // A page size of 20 fits every gift on one page, so the row count can be compared directly:
    // the five from before and the new one make 6.
    auto after = call("insurance/getPolicyList", withPair(provider, { { "pageno", "1" }, { "pagesize", "20" } }));
    ASSERT_EQ(after->getItemsCount(), 6u);
    EXPECT_EQ(after->getItem(0)->getString("nickName"), "王芳");
    EXPECT_EQ(after->getItem(0)->getString("phoneStr"), "13900000061");

    // A parent's invitation records no gift.
    call("share/inviteUser", withPair(provider, { { "type", "1" }, { "phone", "13900000062" } }));
    // Type 1 leaves the count at 6, where type 3 above raised it by one.
    EXPECT_EQ(call("insurance/getPolicyList", withPair(provider, { { "pageno", "1" }, { "pagesize", "20" } }))
                  ->getItemsCount(),
        6u);
}

} // namespace
