// Who may read, change and delete what on the stand-in, as the service
// decides it: by the session's role and class, by who uploaded a picture,
// and by whether the account belongs to the school at all.

#include "StandinFixture.h"

#include "standin/PngPicture.h"

#include <map>
#include <string>
#include <vector>

namespace {

using namespace standin_testing;

// The number must have no account when a test starts, because user/sendRegisterCode refuses a
// phone that is already registered. The first test also signs in with it, using the password that
// registered() sets.
constexpr const char* kFreshAccountPhone = "13912345670";

// Gives each test four signed-in users of different standing, kept under plain words that the
// table rows use as their "who". Requests go through as() for ordinary forms and through upload()
// for pictures, and both add the chosen user's userId and userToken.
class StandinAccessTest : public StandinTest {
protected:
    // The base set-up runs first because the logins and the registration below already make calls
    // through it. This runs anew before each test, so the fresh account is registered each time.
    void SetUp() override
    {
        StandinTest::SetUp();
        users_["headmaster"] = login(kHeadmasterPhone);
        users_["teacher of 301"] = login(kTeacherWangPhone);
        users_["teacher of 302"] = login(kTeacherChenPhone);
        users_["new account"] = registered();
    }

    // An account made through the registration wizard a moment ago.
    DataItemPtr registered()
    {
        // Registration takes three calls in this order: a code is sent, the code is exchanged for
        // a proof pair, and the pair is spent on setting the password. If no code is held,
        // value_or gives an empty one, so the failure shows up as a refused call and not as a read
        // of an empty optional.
        call("user/sendRegisterCode", { { "phone", kFreshAccountPhone } });
        auto proof = call("user/validateCode",
            { { "phone", kFreshAccountPhone },
                { "code", server().smsCodeForTesting(kFreshAccountPhone).value_or("") } })
                         ->detailinfo();
        auto made = call("user/savePassword",
            { { "phone", kFreshAccountPhone }, { "userId", proof->getString("userId") },
                { "userToken", proof->getString("userToken") }, { "password", "secret99" } });
        // EXPECT and not ASSERT, because gtest's fatal checks can only be used in functions
        // returning void. The item returned carries the new account's own userId and userToken,
        // which is why it can stand beside the login answers in users_.
        EXPECT_FALSE(made->hasError()) << made->message();
        return made->detailinfo();
    }

    // A picture uploaded by the user; its id and address.
    DataItemPtr upload(const std::string& who)
    {
        // A multipart request carries the session pair as parts of its own, so withPair is not
        // used here. The name must be one of the four set in SetUp: operator[] would quietly add
        // an empty entry for a misspelt one.
        httplib::MultipartFormDataItems parts { { "userId", users_[who]->getString("userId"), "", "" },
            { "userToken", users_[who]->getString("userToken"), "", "" }, { "type", "1", "", "" },
            { "image", PngPicture::square(8, 0xff00d186, 0xff00d186), "image.png", "image/png" } };
        auto reply = envelopeOf(client().Post("/1/upload/getImageUrl.do?productname=quillmere", parts));
        EXPECT_FALSE(reply->hasError()) << reply->message();
        return reply->detailinfo();
    }

    // Sends the form as the named user. The form is taken by value, so a table row's const form is
    // copied for the call and stays as written.
    DataResultPtr as(const std::string& who, const std::string& path, httplib::Params form)
    {
        return call(path, withPair(users_[who], std::move(form)));
    }

    // Filled once in SetUp and read by name afterwards. The tokens must stay valid through the
    // whole test, which the table checks on every row.
    std::map<std::string, DataItemPtr> users_;
};

// Having no school is shown in three ways: empty school fields in the registration answer, the
// same after a login, and a school list that is empty but is not an error.
TEST_F(StandinAccessTest, AFreshAccountBelongsToNoSchool)
{
    auto record = users_["new account"];
    EXPECT_EQ(record->getString("schoolId"), "");
    EXPECT_EQ(record->getString("schoolName"), "");
    auto again = login(kFreshAccountPhone, "secret99");
    EXPECT_EQ(again->getString("schoolId"), "") << "nor after signing in again";
    auto schools = as("new account", "studentinfo/getSchoolList", {});
    EXPECT_FALSE(schools->hasError());
    EXPECT_EQ(schools->getItemsCount(), 0u);
}

// The table: who asks for what, and whether the service lets them.
TEST_F(StandinAccessTest, WhoMayReadChangeAndDeleteWhat)
{
    // One request and its expected outcome; "allowed" means that the reply carries no error.
    struct Row {
        const char* who;
        const char* path;
        httplib::Params form;
        bool allowed;
    };
    // The numbers pair up by class: child 5001, leave request 8101 and notice 7101 are open to the
    // teacher of 301, while 5006, 8104 and 7103 are not. Rows run in order against one service and
    // what they write stays, so the growth record sent for 5006 is there before the closing list
    // is read.
    const Row rows[] = {
        // Leave requests and the children's files are the school staff's.
        { "new account", "leave/getLeaveListForOrg", { { "operType", "0" } }, false },
        { "new account", "leave/getLeaveInfo", { { "id", "8101" } }, false },
        { "new account", "leave/approvalLeave", { { "ids", "8101" }, { "status", "2" } }, false },
        { "new account", "studentinfo/getChildInfo", { { "id", "5001" } }, false },
        { "new account", "studentinfo/getStudentInfo", { { "id", "5001" }, { "stepType", "1" } }, false },
        { "new account", "studentinfo/getClassInfo", { { "classId", "301" } }, false },
        { "new account", "classgroup/getNoticeList", { { "classId", "301" }, { "pageno", "1" }, { "pagesize", "10" } },
            false },
        { "new account", "growth/getGrowthList",
            { { "studentId", "" }, { "type", "" }, { "pageno", "1" }, { "pagesize", "10" } }, false },
        { "headmaster", "leave/getLeaveListForOrg", { { "operType", "0" } }, true },
        { "headmaster", "leave/getLeaveInfo", { { "id", "8104" } }, true },
        // A class teacher works in their own class.
        { "teacher of 301", "leave/getLeaveInfo", { { "id", "8101" } }, true },
        { "teacher of 301", "leave/getLeaveInfo", { { "id", "8104" } }, false },
        { "teacher of 301", "leave/approvalLeave", { { "ids", "8104" }, { "status", "3" } }, false },
        { "teacher of 301", "studentinfo/getChildInfo", { { "id", "5001" } }, true },
        { "teacher of 301", "studentinfo/getChildInfo", { { "id", "5006" } }, false },
        { "teacher of 301", "studentinfo/getStudentInfo", { { "id", "5006" }, { "stepType", "1" } }, false },
        { "teacher of 301", "classgroup/getNoticeList",
            { { "classId", "301" }, { "pageno", "1" }, { "pagesize", "10" } }, true },
        { "teacher of 301", "classgroup/getNoticeList",
            { { "classId", "302" }, { "pageno", "1" }, { "pagesize", "10" } }, false },
        { "teacher of 301", "classgroup/getNoticeInfo", { { "id", "7101" } }, true },
        { "teacher of 301", "classgroup/getNoticeInfo", { { "id", "7103" } }, false },
        { "teacher of 301", "classgroup/publishNotice", { { "classId", "302" }, { "content", "明天停课" } }, false },
        { "teacher of 301", "classgroup/publishNotice", { { "classId", "301" }, { "content", "明天春游" } }, true },
        { "teacher of 301", "classgroup/deleteNotice", { { "id", "7103" } }, false },
        { "headmaster", "classgroup/publishNotice", { { "classId", "302" }, { "content", "全校放假" } }, true },
        { "teacher of 302", "growth/getGrowthList",
            { { "studentId", "5001" }, { "type", "" }, { "pageno", "1" }, { "pagesize", "10" } }, false },
        { "teacher of 302", "growth/sendGrowthRecord",
            { { "type", "1" }, { "messageContent", "表现很好" }, { "studentIds", "5001" } }, false },
        { "teacher of 302", "growth/sendGrowthRecord",
            { { "type", "1" }, { "messageContent", "表现很好" }, { "studentIds", "5006" } }, true },
        { "teacher of 301", "growth/getGrowthList",
            { { "studentId", "5001" }, { "type", "" }, { "pageno", "1" }, { "pagesize", "10" } }, true },
    };
    for (const auto& row : rows) {
        // All rows share the same check lines, so the trace is what tells a failing row from the
        // others.
        SCOPED_TRACE(std::string(row.who) + " " + row.path);
        auto reply = as(row.who, row.path, row.form);
        // A refusal must come from the access rule. Without this check a lost session would also
        // answer with an error, and every forbidden row would pass for the wrong reason.
        EXPECT_FALSE(isRelogin(reply)) << "a valid session";
        // Compares the absence of an error with the expectation. The teacher of 301 asking for
        // leave request 8104 gets an error, so the left side is false and matches the row's false.
        EXPECT_EQ(!reply->hasError(), row.allowed) << reply->message();
        // A list the caller may not read holds none of its rows either way.
        if (!row.allowed)
            EXPECT_EQ(reply->getItemsCount(), 0u);
    }
    // The teacher of 302 sees no record of another class's child in any list.
    auto growth = as("teacher of 302", "growth/getGrowthList",
        { { "studentId", "" }, { "type", "" }, { "pageno", "1" }, { "pagesize", "100" } });
    // Naming child 5001 was refused to this teacher in the table, but an empty studentId is a
    // permitted question whose answer is narrowed to the teacher's own class.
    ASSERT_FALSE(growth->hasError()) << growth->message();
    // Without at least one record the loop below would check nothing and still pass.
    EXPECT_GT(growth->getItemsCount(), 0u);
    for (std::size_t i = 0; i < growth->getItemsCount(); ++i)
        EXPECT_EQ(growth->getItem(i)->getString("studentId"), "5006");
}

// Two pictures are uploaded because there are two ways to delete, by address and by id, and a
// picture deleted one way is no longer there to prove the other.
TEST_F(StandinAccessTest, OnlyTheUploaderChangesOrDeletesAPicture)
{
    auto mine = upload("teacher of 301");
    auto other = upload("teacher of 301");
    ASSERT_TRUE(mine && other);
    // Names say nothing of the order they were made in.
    EXPECT_EQ(mine->getString("id").size(), 32u);
    // An empty string would also give npos here, so the length check above is needed beside this
    // one.
    EXPECT_EQ(mine->getString("id").find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(mine->getString("id"), other->getString("id"));

    struct Row {
        const char* who;
        const char* path;
        httplib::Params form;
        bool allowed;
    };
    const std::string id = mine->getString("id");
    const std::string url = mine->getString("imgUrl");
    // The four refusals come before the uploader's deletions. In the other order they could fail
    // merely because the picture was gone, and would say nothing about who may delete it.
    const Row rows[] = {
        { "teacher of 302", "upload/delImage", { { "id", id }, { "type", "1" } }, false },
        { "headmaster", "upload/delImage", { { "id", id }, { "type", "1" } }, false },
        { "new account", "upload/delImageUrl", { { "url", url } }, false },
        { "teacher of 302", "upload/delImageUrl", { { "url", url } }, false },
        { "teacher of 301", "upload/delImageUrl", { { "url", url } }, true },
        { "teacher of 301", "upload/delImage", { { "id", other->getString("id") }, { "type", "1" } }, true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.who) + " " + row.path);
        auto reply = as(row.who, row.path, row.form);
        EXPECT_EQ(!reply->hasError(), row.allowed) << reply->message();
    }

    // Replacing is changing: the uploader's only.
    auto third = upload("teacher of 301");
    // A third picture is needed since the first two are deleted by now. The userId and userToken
    // must stay the first two parts, because they are overwritten by position below.
    httplib::MultipartFormDataItems replace { { "userId", users_["teacher of 302"]->getString("userId"), "", "" },
        { "userToken", users_["teacher of 302"]->getString("userToken"), "", "" },
        { "url", third->getString("imgUrl"), "", "" },
        { "image", PngPicture::square(8, 0xff000000, 0xff000000), "image.png", "image/png" } };
    auto refused = envelopeOf(client().Post("/1/upload/replaceImageUrl.do?productname=quillmere", replace));
    EXPECT_TRUE(refused->hasError());
    // Only the session pair changes; the address and the image stay the same. The different
    // outcome can therefore come only from who is asking.
    replace[0].content = users_["teacher of 301"]->getString("userId");
    replace[1].content = users_["teacher of 301"]->getString("userToken");
    auto replaced = envelopeOf(client().Post("/1/upload/replaceImageUrl.do?productname=quillmere", replace));
    EXPECT_FALSE(replaced->hasError()) << replaced->message();
}

} // namespace
