// The service's one access rule on every road to the same data: the other
// demo school and staff who teach no class, an account that picked an
// institution at registration, private chats opened or sent to, sessions
// after a new password, what a list lists against what opens, comment types
// the service does not know, and whom a push reaches. Each test counts its
// requests and what came out wrong.

#include "StandinFixture.h"

#include "standin/AccessTable.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using namespace standin_testing;

// The tests register the first two numbers themselves through registerPlain and
// registerWithInstitution, so the demo data must leave them free. kOrgTeacherPhone goes straight
// to login and must already have an account there.
constexpr const char* kNoSchoolPhone = "13912345671";
constexpr const char* kPendingPhone = "13912345672";
constexpr const char* kOrgTeacherPhone = "13800000006";
// Ids are kept as text because they travel as form values and are searched for in a record's JSON,
// as the chat message push does with kWangId and kChenId.
constexpr const char* kWangId = "10002";
constexpr const char* kChenId = "10003";
constexpr const char* kNurseId = "10004";
// A child of 一年级(1)班, of 一年级(2)班 and of the kindergarten (the other school).
constexpr const char* kChildOf301 = "5001";
constexpr const char* kChildOf302 = "5006";
constexpr const char* kChildOfKindergarten = "5018";
constexpr const char* kKindergartenClass = "311";

// Tells a refusal by the access rule from other errors. The message must equal one of the
// AccessTable texts exactly, or the status code must be -2. An error with another message and code
// gives false, so expect counts that request as let through.
bool isAccessRefusal(const DataResultPtr& reply)
{
    if (!reply->hasError())
        return false;
    for (const char* text : { AccessTable::kNoSchool, AccessTable::kNotYourClass, AccessTable::kNotTheAuthor,
             AccessTable::kNotAProvider, AccessTable::kUnknownContent })
        if (reply->message() == text)
            return true;
    return reply->statusCode() == -2;
}

// Tests either go through expect or call the service directly and keep requests_ and wrong_
// themselves, then finish with report. GoogleTest builds a new fixture object for each test, so
// both start empty every time.
class StandinAccessRoadsTest : public StandinTest {
protected:
    // The name is more than a label: the push test looks accounts up by it and compares it with
    // the receivers of each kind, so a changed spelling has to be changed there too.
    struct Account {
        std::string name;
        DataItemPtr user;
    };

    // The demo accounts, an account of no school and one that picked the
    // course provider's institution at registration, each signed in.
    std::vector<Account> signInAll()
    {
        // The result holds eight accounts in a fixed order, six from login and then two newly
        // registered. The push test relies on that order staying put, since it pairs stream i with
        // account i.
        std::vector<Account> accounts;
        for (auto [name, phone] : std::vector<std::pair<const char*, const char*>> {
                 { "headmaster", kHeadmasterPhone },
                 { "teacher of 301", kTeacherWangPhone },
                 { "teacher of 302", kTeacherChenPhone },
                 { "gate health worker", kNursePhone },
                 { "course provider", kProviderPhone },
                 { "organisation teacher of 303", kOrgTeacherPhone },
             })
            accounts.push_back({ name, login(phone) });
        // The two registered accounts are not logged in afterwards. The record that the
        // registration reply carries serves as their session, just as the result of login does for
        // the others.
        accounts.push_back({ "account of no school", registerPlain(kNoSchoolPhone) });
        accounts.push_back({ "pending institution account", registerWithInstitution(kPendingPhone, "8001") });
        return accounts;
    }

    // Trades an SMS code for the proof that registration and password reset ask for. The token is
    // returned and the user id comes back through the reference. sendPath picks the kind of code:
    // both registrations use user/sendRegisterCode, the reset uses user/sendCode. Without a detail
    // record in the validation reply both values are empty, and the caller's own request then has
    // to show the failure.
    std::string proofFor(const std::string& phone, std::string& userId, const char* sendPath)
    {
        call(sendPath, { { "phone", phone } });
        // The code is read from the running server while this form is built, so the send request
        // above must already have returned. If the server holds no code for the number, an empty
        // one is sent.
        auto proof = call(
            "user/validateCode", { { "phone", phone }, { "code", server().smsCodeForTesting(phone).value_or("") } })
                         ->detailinfo();
        userId = proof ? proof->getString("userId") : "";
        return proof ? proof->getString("userToken") : "";
    }

    DataItemPtr registerPlain(const std::string& phone)
    {
        std::string userId;
        const std::string token = proofFor(phone, userId, "user/sendRegisterCode");
        // The id and token from proofFor must go together with the same phone number. A failed
        // request is recorded without ending the test, so callers check the returned record before
        // using it.
        auto made = call("user/savePassword",
            { { "phone", phone }, { "userId", userId }, { "userToken", token }, { "password", "secret99" } });
        EXPECT_FALSE(made->hasError()) << made->message();
        return made->detailinfo();
    }

    // Registration with an identity, naming an existing institution.
    DataItemPtr registerWithInstitution(const std::string& phone, const std::string& providerId)
    {
        std::string userId;
        const std::string token = proofFor(phone, userId, "user/sendRegisterCode");
        // It takes the same proof as registerPlain, but sends a role and an institution along with
        // the password, so the account is made with its identity in one step.
        auto made = call("user/registerUserInfo",
            { { "phone", phone }, { "userId", userId }, { "userToken", token }, { "password", "secret99" },
                { "roleId", "3" }, { "providerId", providerId }, { "providerName", "童画美术工作室" },
                { "nickName", "新老师" } });
        EXPECT_FALSE(made->hasError()) << made->message();
        return made->detailinfo();
    }

    // Lets a table hold forms without any account data and adds it when the request is made. A
    // null user gets the form unchanged, so the request goes out without an account.
    static httplib::Params as(const DataItemPtr& user, httplib::Params form)
    {
        return user ? withPair(user, std::move(form)) : form;
    }

    // The ids of the rows of a reply (or of the rows' "list" entries).
    static std::vector<std::string> idsOf(const DataResultPtr& reply, const char* key = "id")
    {
        // A reply with an error gives an empty vector, and null rows or rows with an empty value
        // are skipped. Callers that loop over the result therefore do nothing for a refused list.
        std::vector<std::string> ids;
        for (std::size_t i = 0; !reply->hasError() && i < reply->getItemsCount(); ++i)
            if (auto row = reply->getItem(i); row && !row->getString(key).empty())
                ids.push_back(row->getString(key));
        return ids;
    }

    // Raised by expect and by hand where a test calls the service directly. Sign-ins,
    // registrations and the requests that trigger pushes are left out, so the printed figure is
    // about checks and not about all traffic.
    int requests_ = 0;
    // Findings are gathered here and turned into failures by report, so one wrong answer does not
    // hide the ones after it.
    std::vector<std::string> wrong_;

    // Makes the request and notes it as wrong when the access answer is not the expected one.
    DataResultPtr expect(const std::string& who, const std::string& path, const httplib::Params& form, bool allowed)
    {
        auto reply = call(path, form);
        ++requests_;
        // Equal values are the two wrong combinations: refused (true) while allowed is true, and
        // not refused (false) while allowed is false. An expected refusal that comes back as some
        // other kind of error also lands here, because isAccessRefusal answers false for it.
        if (isAccessRefusal(reply) == allowed) {
            std::string line
                = path + " as " + who + ": " + (allowed ? "refused \"" + reply->message() + "\"" : "let through");
            // The remaining form fields go into the line so that a failure can be traced to its
            // record. The session token is left out and so stays out of the test output.
            for (const auto& [key, value] : form)
                if (key != "userToken")
                    line += " " + key + "=" + value;
            wrong_.push_back(line);
        }
        // Handed back for stricter checks: passing with allowed set to true only means that the
        // access rule did not refuse, and the request may still have failed for another reason.
        return reply;
    }

    // Must be the last step of a test, since nothing else turns the gathered lines into failures.
    // ADD_FAILURE does not stop the test, so all lines are shown before the totals.
    void report(const char* what)
    {
        for (const auto& line : wrong_)
            ADD_FAILURE() << line;
        std::printf("%s: %d requests, %zu wrong\n", what, requests_, wrong_.size());
    }
};

// A school member reaches only their school's records; staff who teach no
// class reach what their role says (the gate's health worker the gate's
// operations of her school), nothing of the other school.
TEST_F(StandinAccessRoadsTest, TheOtherSchoolAndStaffWithoutClasses)
{
    auto head = login(kHeadmasterPhone);
    auto wang = login(kTeacherWangPhone);
    auto chen = login(kTeacherChenPhone);
    auto nurse = login(kNursePhone);
    auto org = login(kOrgTeacherPhone);
    struct Case {
        const char* who;
        DataItemPtr user;
        const char* path;
        httplib::Params form;
        bool allowed;
    };
    // The kindergarten's child and its class each appear with the headmaster as allowed, which
    // shows that the refusals to the others hang on the account and not on the id. Class 302
    // likewise is open to the health worker for a gate operation and closed for its notices.
    const std::vector<Case> cases {
        // A child's record with its guardians' numbers.
        { "health worker", nurse, "studentinfo/getChildInfo", { { "id", kChildOfKindergarten } }, false },
        { "health worker", nurse, "studentinfo/getChildInfo", { { "id", kChildOf302 } }, false },
        { "health worker", nurse, "studentinfo/getChildInfo", { { "id", kChildOf301 } }, true },
        { "teacher of 301", wang, "studentinfo/getChildInfo", { { "id", kChildOfKindergarten } }, false },
        { "teacher of 302", chen, "studentinfo/getStudentInfo", { { "id", kChildOfKindergarten }, { "stepType", "4" } },
            false },
        { "organisation teacher", org, "studentinfo/getChildInfo", { { "id", kChildOfKindergarten } }, false },
        { "headmaster of both", head, "studentinfo/getChildInfo", { { "id", kChildOfKindergarten } }, true },
        // The gate's operations: every class of her school, none of the other.
        { "health worker", nurse, "mornexamina/getMornExaminaInfo", { { "classId", "302" } }, true },
        { "health worker", nurse, "mornexamina/getMornExaminaInfo", { { "classId", kKindergartenClass } }, false },
        { "health worker", nurse, "mornexamina/getMedicineList", { { "studentId", kChildOfKindergarten } }, false },
        { "health worker", nurse, "morncheck/getMornCheckInfo", { { "classId", kKindergartenClass } }, false },
        { "health worker", nurse, "mornexamina/updateMornByHealth",
            { { "classId", kKindergartenClass }, { "studentId", kChildOfKindergarten }, { "status", "1" } }, false },
        { "teacher of 301", wang, "mornexamina/getMornExaminaList", { { "classId", kKindergartenClass } }, false },
        { "headmaster of both", head, "mornexamina/getMornExaminaList", { { "classId", kKindergartenClass } }, true },
        // Class operations are not the gate's.
        { "health worker", nurse, "classgroup/getNoticeList", { { "classId", "302" } }, false },
        { "health worker", nurse, "growth/getGrowthList", { { "studentId", kChildOf302 } }, false },
        { "health worker", nurse, "studentinfo/getClassInfo", { { "classId", kKindergartenClass } }, false },
        { "teacher of 302", chen, "studentinfo/getClassInfo", { { "classId", kKindergartenClass } }, false },
        { "headmaster of both", head, "studentinfo/getClassInfo", { { "classId", kKindergartenClass } }, true },
    };
    // The 19 rows run before the child is removed below, because that request changes the records
    // they are checked against.
    for (const auto& c : cases)
        expect(c.who, c.path, as(c.user, c.form), c.allowed);

    // A child taken out of every class belongs to no school: nobody's to read.
    ASSERT_FALSE(call("studentinfo/deleteClassMember",
        withPair(chen, { { "classId", "302" }, { "studentIds", "5007" }, { "schoolId", "2001" } }))
                     ->hasError());
    // Both refusals rest on the removal just made: 5007 was in class 302, which its teacher
    // manages and whose gate operations are open to the health worker. With the two requests here
    // the test makes 21 checks.
    expect("teacher of 302", "studentinfo/getChildInfo", withPair(chen, { { "id", "5007" } }), false);
    expect("health worker", "mornexamina/getMedicineList", withPair(nurse, { { "studentId", "5007" } }), false);
    report("other school and staff without classes");
}

// An institution picked at registration opens nothing of it until the
// institution accepts the account.
TEST_F(StandinAccessRoadsTest, APendingInstitutionAccountIsRefusedUntilAccepted)
{
    auto pending = registerWithInstitution(kPendingPhone, "8001");
    ASSERT_TRUE(pending);
    // The provider's own session is needed to find real ids, as the pending account is expected to
    // be refused these same lists.
    auto provider = login(kProviderPhone);
    std::string course;
    std::string order;
    // Takes the first course that has at least one order and keeps both ids, so that the requests
    // below name records that exist and belong together.
    for (const auto& id : idsOf(call("recruit/getCourseList", withPair(provider)))) {
        auto orders = idsOf(call("order/getOrderList", withPair(provider, { { "id", id } })));
        if (!orders.empty()) {
            course = id;
            order = orders.front();
            break;
        }
    }
    // Checking the order is enough for both ids, since they are set in the same step. Without this
    // stop, refusals for empty ids would prove nothing about the access rule.
    ASSERT_FALSE(order.empty());
    // Reading and changing requests stand side by side, for single records and for lists. A list
    // that merely came back empty, without an error, would be noted as let through, since expect
    // wants an outright refusal.
    const std::vector<std::pair<const char*, httplib::Params>> console {
        { "order/getOrderList", { { "id", course } } },
        { "order/getOrderInfo", { { "id", order } } },
        { "order/updateOrderStatus", { { "id", order }, { "orderStatus", "2" } } },
        { "recruit/getCourseList", { { "pageno", "1" }, { "pagesize", "20" } } },
        { "recruit/updateCourseTitle", { { "id", course }, { "title", "改过的名字" } } },
        { "provider/getRelativeList", { { "id", course } } },
        { "provider/getChildrenList", { { "id", course } } },
        { "insurance/getPolicyList", {} },
    };
    for (const auto& [path, form] : console)
        expect("pending account", path, withPair(pending, form), false);
    // Its own record still names the institution it asked to join.
    EXPECT_EQ(call("user/getUserInfo", withPair(pending))->detailinfo()->getString("providerId"), "8001");

    // The session from the registration is used again below without a new login, so the acceptance
    // has to take effect for an account that is already signed in.
    ASSERT_TRUE(server().acceptProviderForTesting(pending->getString("userId")));
    for (const char* path : { "order/getOrderList", "provider/getRelativeList" }) {
        auto reply = expect("accepted account", path, withPair(pending, { { "id", course } }), true);
        // Needed besides expect, which would also pass an error that is not an access refusal.
        // Here the accepted account must get a real answer.
        EXPECT_FALSE(reply->hasError()) << path << ": " << reply->message();
    }
    report("pending institution account");
}

// Opening a private chat's history creates the chat: refused where sending
// to that user is, and sending into a chat follows the same rule.
TEST_F(StandinAccessRoadsTest, PrivateChatsAreOpenedOnlyWhereSendingIs)
{
    auto wang = login(kTeacherWangPhone);
    auto chen = login(kTeacherChenPhone);
    auto nurse = login(kNursePhone);
    struct Case {
        const char* who;
        DataItemPtr user;
        const char* other;
        bool allowed;
    };
    // Each row is one direction, from the signed-in user to the other id. Two of the six are
    // allowed, one through a friendship and one through a class.
    const std::vector<Case> cases {
        { "teacher of 301 to a friend", wang, kChenId, true },
        { "teacher of 301 to a parent of her class", wang, "20002", true },
        { "health worker to a colleague with no tie", nurse, kChenId, false },
        { "health worker to a parent", nurse, "20001", false },
        { "teacher of 302 to a parent of another class", chen, "20003", false },
        { "teacher of 302 to the health worker", chen, kNurseId, false },
    };
    // Taken before the first history request, because opening a history can already add a chat
    // record.
    const std::size_t chatsBefore = server().recordsForTesting("chats").size();
    std::size_t created = 0;
    for (const auto& c : cases) {
        // The history comes before the message on purpose: were the message sent first, an allowed
        // chat could already exist and opening it would not be tested as the step that creates it.
        auto opened = call("sns/getMsgList", withPair(c.user, { { "chatUserId", c.other }, { "pagesize", "20" } }));
        ++requests_;
        auto sent = call("sns/sendMsgToUser", withPair(c.user, { { "ids", c.other }, { "content", "你好" } }));
        ++requests_;
        // Equal values are again the wrong ones, but any error counts as a refusal here, not just
        // those that isAccessRefusal knows.
        if (opened->hasError() == c.allowed)
            wrong_.push_back(
                std::string(c.who) + ": the history " + (c.allowed ? "refused " + opened->message() : "opened"));
        if (sent->hasError() == c.allowed)
            wrong_.push_back(std::string(c.who) + ": a message " + (c.allowed ? "refused " + sent->message() : "sent"));
        if (!c.allowed)
            continue;
        // Sets the upper limit for new chat records. With two allowed rows it ends at 2, so from
        // 10 chats before the loop there may be at most 12 after it; a pair that already had a
        // chat adds none.
        ++created;
        // The chat id comes from the opened history, so the next request tests sending by chat,
        // where the one above sent by user id.
        const std::string chat = opened->detailinfo()->getString("userGroupId");
        auto into = call(
            "sns/sendMsg", withPair(c.user, { { "groupId", chat }, { "contentType", "1" }, { "content", "在吗" } }));
        ++requests_;
        if (into->hasError())
            wrong_.push_back(std::string(c.who) + ": sending into the chat refused " + into->message());
    }
    // A refused history made no chat; at most one for each allowed pair.
    EXPECT_LE(server().recordsForTesting("chats").size(), chatsBefore + created);
    report("private chats");
}

// A new password, changed or reset by SMS, ends every session of the
// account; another account's sessions go on.
TEST_F(StandinAccessRoadsTest, ANewPasswordEndsEverySessionOfTheAccount)
{
    // Judges a session by one harmless read. Only an answer that isRelogin recognises counts as
    // ended; any other reply, even one with an error, counts as still valid.
    auto stillValid = [&](const DataItemPtr& user) { return !isRelogin(call("user/getUserInfo", withPair(user))); };
    // A road takes the session that asks for the change and returns the new session the service
    // hands out, so the checks below are the same for each way of setting a password.
    struct Road {
        const char* name;
        std::function<DataItemPtr(const DataItemPtr& changer)> change;
    };
    const std::vector<Road> roads {
        { "password change",
            [&](const DataItemPtr& changer) {
                auto reply = call("user/changePassword",
                    withPair(changer, { { "oldPassword", kDemoPassword }, { "password", "newpass88" } }));
                EXPECT_FALSE(reply->hasError()) << reply->message();
                return reply->detailinfo();
            } },
        { "SMS reset",
            [&](const DataItemPtr&) {
                std::string userId;
                const std::string token = proofFor(kTeacherWangPhone, userId, "user/sendCode");
                auto reply = call("user/resetPassword",
                    { { "phone", kTeacherWangPhone }, { "password", "newpass99" }, { "userId", userId },
                        { "userToken", token } });
                EXPECT_FALSE(reply->hasError()) << reply->message();
                return reply->detailinfo();
            } },
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        // Each road gets its own server, so the password set and the sessions ended by the first
        // one do not reach the second, which logs in by the same phone number again.
        startServer(StandinOptions());
        // Three logins of one account stand for three devices, and all of them must be made before
        // the change. The colleague is the control: if that session ended as well, the service
        // would be ending too much.
        auto phone = login(kTeacherWangPhone);
        auto desk = login(kTeacherWangPhone);
        auto tablet = login(kTeacherWangPhone);
        auto colleague = login(kTeacherChenPhone);
        auto fresh = road.change(phone);
        ASSERT_TRUE(fresh);
        // Even the session that asked for the change is expected to end; the account goes on only
        // through the record the change returned. Five checks on each of two roads make 10
        // requests.
        for (const auto& [where, user, valid] : std::vector<std::tuple<const char*, DataItemPtr, bool>> {
                 { "the changing session", phone, false },
                 { "another device", desk, false },
                 { "a third device", tablet, false },
                 { "the new session", fresh, true },
                 { "another account", colleague, true },
             }) {
            ++requests_;
            if (stillValid(user) != valid)
                wrong_.push_back(std::string(road.name) + ": " + where + (valid ? " ended" : " goes on"));
        }
    }
    report("sessions after a new password");
}

// What a list operation lists, the same account opens: every list of the
// service as every account, and every item listed opened by the operation the
// app opens it with. A list of classes, schools or courses also feeds the
// lists that name one.
TEST_F(StandinAccessRoadsTest, WhatIsListedOpens)
{
    // Where a list's rows come from: the account itself, or each class,
    // school or course the account's own lists listed.
    enum class Over { none, klass, school, course };
    // One row ties a list operation to the operation that opens its items. Rows are filled by
    // position, so one that sets roles must also spell out openForm, nested and chatsOnly before
    // it.
    struct ListCase {
        const char* list;
        httplib::Params form;
        // Decides how often the list is asked: once for none, otherwise once for each id of that
        // kind, which is added to the form under the matching key.
        Over over;
        const char* open;
        // The form key under which the opening operation takes the item's id, which differs
        // between operations: id, classId, studentId, schoolId or groupId.
        const char* openKey;
        // Extra fields for the opening request. The value "@" is a placeholder that the loop below
        // replaces with the class, school or course the item was listed under.
        httplib::Params openForm = {};
        // Rows hold their items under this key (children under a class).
        const char* nested = nullptr;
        // Only rows of these chat kinds are conversations.
        bool chatsOnly = false;
        // The roles whose pages take this road (every role when empty): the
        // class pickers of the morning and meal checks open the gate's
        // operations, class management (the headmaster's and class
        // teachers' tile) the class's roster.
        std::set<std::string> roles = {};
    };
    const httplib::Params page { { "pageno", "1" }, { "pagesize", "50" } };
    // Params is a multimap, so insert adds the page fields without replacing any. A form passed in
    // must not already have them, or they would be sent twice. Since one page of 50 is asked for,
    // items beyond that are not opened.
    auto paged = [&](httplib::Params form) {
        form.insert(page.begin(), page.end());
        return form;
    };
    // A list may have several rows, as the class list does for its two groups of roles and the
    // leave and activity lists do for two types. The 27 rows name 24 different lists.
    const std::vector<ListCase> lists {
        { "studentinfo/getSchoolList", {}, Over::none, "studentinfo/getClassList", "schoolId" },
        { "studentinfo/getClassList", {}, Over::school, "mornexamina/getMornExaminaInfo", "classId", {}, nullptr, false,
            { "2", "5", "7" } },
        { "studentinfo/getClassList", {}, Over::school, "studentinfo/getClassInfo", "classId", {}, nullptr, false,
            { "4", "5" } },
        { "studentinfo/getClassInfo", {}, Over::klass, "studentinfo/getChildInfo", "id" },
        { "growth/getRelStudentIList", {}, Over::none, "growth/getGrowthList", "studentId", paged({ { "type", "1" } }),
            "list" },
        { "classgroup/getNoticeList", paged({}), Over::klass, "classgroup/getNoticeInfo", "id" },
        { "classgroup/getClassMsgList", paged({}), Over::klass, "classgroup/getClassMsgInfo", "id" },
        { "classgroup/getTaskListForManager", paged({}), Over::klass, "classgroup/getTaskInfo", "id" },
        { "classgroup/getActivityListForManager", paged({ { "type", "1" } }), Over::klass,
            "classgroup/getClassActivityInfo", "id", page },
        { "leave/getLeaveListForOrg", { { "operType", "0" } }, Over::none, "leave/getLeaveInfo", "id" },
        { "leave/getLeaveListForOrg", { { "operType", "1" } }, Over::none, "leave/getLeaveInfo", "id" },
        { "activity/getActivityList", paged({ { "type", "1" } }), Over::none, "activity/getActivcityInfo", "id" },
        { "activity/getActivityList", paged({ { "type", "2" } }), Over::none, "activity/getActivcityInfo", "id" },
        { "recipe/getRecipeList", paged({}), Over::none, "recipe/getRecipeMsgById", "id" },
        { "video/getVideoList", paged({}), Over::none, "video/getVideoinfo", "id" },
        { "video/getLssVideoList", paged({}), Over::none, "video/getLssVideoinfo", "id" },
        { "courseware/getMyCoursewareList", paged({ { "type", "1" } }), Over::none, "courseware/getCoursewareInfo",
            "id" },
        { "recruit/getCourseList", {}, Over::none, "recruit/getCourseInfo", "id" },
        { "provider/getChildrenList", {}, Over::course, "provider/getChildrenInfo", "id", { { "courseId", "@" } } },
        { "provider/getRelativeList", {}, Over::course, "provider/getRelativeInfo", "id" },
        { "order/getOrderList", {}, Over::course, "order/getOrderInfo", "id" },
        { "sns/getMsgHome", paged({}), Over::none, "sns/getMsgList", "groupId", { { "pagesize", "20" } }, nullptr,
            true },
        { "group/getMyGroupList", {}, Over::none, "group/getGroupUserList", "id" },
        { "group/getFriendList", {}, Over::none, "group/getFriendInfo", "id" },
        { "square/getSquareList", paged({ { "lat", "30.5" }, { "lng", "114.3" } }), Over::none, "square/getSquareMsg",
            "id" },
        { "user/getFeedbackList", paged({}), Over::none, "user/getFeedbackInfo", "id" },
        { "user/getMyFeedbackList", paged({}), Over::none, "user/getFeedbackInfo", "id" },
    };

    const auto accounts = signInAll();
    int opened = 0;
    // Holds list names, so a list that has two rows or is asked by several accounts still counts
    // once toward the minimum checked at the end.
    std::set<std::string> listsWithItems;
    for (const auto& account : accounts) {
        ASSERT_TRUE(account.user) << account.name;
        // Every request of this test goes through here, which adds the account and keeps the
        // count, including the ones that only collect scopes.
        auto ask = [&](const std::string& path, httplib::Params form) {
            ++requests_;
            return call(path, withPair(account.user, std::move(form)));
        };
        // What the account's own lists of schools, classes and courses list.
        std::vector<std::string> schools = idsOf(ask("studentinfo/getSchoolList", {}));
        // Gathered over all of the account's schools, so a row over classes covers each of them
        // without knowing which school a class came from.
        std::vector<std::string> classes;
        for (const auto& school : schools)
            for (const auto& klass : idsOf(ask("studentinfo/getClassList", { { "schoolId", school } })))
                classes.push_back(klass);
        std::vector<std::string> courses = idsOf(ask("recruit/getCourseList", {}));
        for (const auto& c : lists) {
            // Roles are compared as text. A teacher with roleId "2", for example, takes the class
            // list row that opens the morning check and skips the one that opens the roster.
            if (!c.roles.empty() && !c.roles.contains(account.user->getString("roleId")))
                continue;
            // The single empty scope makes an account-wide list run exactly once. For the other
            // kinds it is replaced, and an account without classes, schools or courses then asks
            // that list zero times.
            std::vector<std::string> scopes { "" };
            const char* scopeKey = c.over == Over::klass ? "classId" : c.over == Over::school ? "schoolId" : "id";
            if (c.over == Over::klass)
                scopes = classes;
            else if (c.over == Over::school)
                scopes = schools;
            else if (c.over == Over::course)
                scopes = courses;
            for (const auto& scope : scopes) {
                // A new copy for each scope, because emplace on a multimap would otherwise pile up
                // the ids of earlier scopes in one form.
                httplib::Params form = c.form;
                if (c.over != Over::none)
                    form.emplace(scopeKey, scope);
                auto reply = ask(c.list, form);
                std::vector<std::string> items;
                // A refused list simply yields no items and is not noted as wrong: this test is
                // about items that were listed and then do not open.
                for (std::size_t i = 0; !reply->hasError() && i < reply->getItemsCount(); ++i) {
                    auto row = reply->getItem(i);
                    if (!row)
                        continue;
                    // Rows with a groupType from 1 to 4 are kept; 0 or 5, for instance, is passed
                    // over, as it is not a chat that the history operation could open.
                    if (c.chatsOnly && (row->getInt("groupType") < 1 || row->getInt("groupType") > 4))
                        continue;
                    if (!c.nested) {
                        // Unlike idsOf, this keeps a row whose id is empty, so the opening request
                        // is still made for it and its answer checked.
                        items.push_back(row->getString("id"));
                        continue;
                    }
                    auto inner = row->getDataItemArray(c.nested);
                    // The array pointer is tested in the loop condition, so a row without the
                    // nested array adds no items.
                    for (std::size_t k = 0; inner && k < inner->size(); ++k)
                        items.push_back(inner->getItem(k)->getString("id"));
                }
                for (const auto& item : items) {
                    httplib::Params openForm;
                    // With scope 6501, for example, a row of provider/getChildrenList is opened
                    // with courseId=6501 plus the child's own id. Values other than "@" are passed
                    // on as they stand.
                    for (const auto& [key, value] : c.openForm)
                        openForm.emplace(key, value == "@" ? scope : value);
                    openForm.emplace(c.openKey, item);
                    auto open = ask(c.open, openForm);
                    ++opened;
                    listsWithItems.insert(c.list);
                    // Any error counts here, not just an access refusal, since an item the service
                    // has listed must open without one.
                    if (open->hasError())
                        wrong_.push_back(account.name + ": " + c.list + (scope.empty() ? "" : " of " + scope)
                            + " lists " + item + ", " + c.open + " answers \"" + open->message() + "\"");
                }
            }
        }
    }
    std::printf("listed then opened: %zu lists with items, %d items opened\n", listsWithItems.size(), opened);
    // Keeps the test from passing on nothing: with empty lists no item would be opened and none
    // could be wrong. Of the 24 lists at least 20 must have supplied an item.
    EXPECT_GE(listsWithItems.size(), 20u);
    report("listed then opened");
}

// A push stream of one account, read on a thread of its own: the
// notification lines it received.
class PushReader {
public:
    // Returns once the thread is started, which may be before the server knows the stream. A
    // caller that needs the stream must wait for the server to count it, as the push test does.
    PushReader(int port, const DataItemPtr& user, const std::string& deviceToken)
        : client_("127.0.0.1", port)
    {
        // A stream stays silent between pushes, so the read timeout has to outlast the whole test;
        // otherwise the client would give up on it and later lines would be lost.
        client_.set_read_timeout(120, 0);
        httplib::Request request;
        request.method = "POST";
        request.path = "/push/connect";
        // The body is encoded by hand because the request is built by hand, which is what allows a
        // content receiver on a POST. The helper sits in the library's internal detail namespace,
        // so it deserves a look when httplib is upgraded.
        request.body = httplib::detail::params_to_query_str({ { "userId", user->getString("userId") },
            { "userToken", user->getString("userToken") }, { "deviceToken", deviceToken } });
        request.set_header("Content-Type", "application/x-www-form-urlencoded");
        // Runs on the stream's thread each time bytes arrive. A chunk may end in the middle of a
        // line or hold several, so bytes are gathered in pending_ and handled only up to a
        // newline; the rest waits for the next chunk.
        request.content_receiver = [this](const char* data, std::size_t size, std::uint64_t, std::uint64_t) {
            std::lock_guard lock(mutex_);
            pending_.append(data, size);
            for (auto end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
                // Earlier lines are already erased, so a match before end lies in the current
                // line. If the text first occurs in a later line, or not at all (npos is larger
                // than any position), the current line is dropped uncounted.
                if (pending_.find("\"msg\"") < end)
                    ++lines_;
                pending_.erase(0, end + 1);
            }
            // Returning false makes httplib end the request, which gives the destructor a second
            // way to finish the thread besides stopping the client.
            return !stopping_;
        };
        // Started last, once the request is complete. The lambda holds this, so the object must
        // stay at its address, which is why the test keeps readers behind unique_ptr.
        thread_ = std::thread([this, request] { client_.send(request); });
    }
    ~PushReader()
    {
        {
            // The lock lives in a block of its own and is released before the join. Held any
            // longer, it would block a receiver waiting for the mutex, and the join would never
            // return.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        // Wakes a thread that is waiting in a read. With the flag alone, a silent stream would
        // hold up the join until the next bytes or the 120-second timeout.
        client_.stop();
        // Has to finish before the members go away, as the thread uses them until its end;
        // destroying a std::thread that is still joinable also terminates the program.
        thread_.join();
    }
    // Takes the lock because the stream's thread raises the count. The number only grows, so
    // callers compare it with an earlier reading.
    int lines()
    {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    httplib::Client client_;
    // Guards pending_, lines_ and stopping_, which the stream's thread shares with the test's
    // thread.
    std::mutex mutex_;
    std::string pending_;
    int lines_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

// Every kind of push as every account, each with its stream open: a payload
// reaches the accounts it is meant for that the access rule lets open what it
// names, and nobody else.
TEST_F(StandinAccessRoadsTest, PushesGoOnlyToThoseWhoMayOpenThem)
{
    const auto accounts = signInAll();
    std::vector<std::unique_ptr<PushReader>> streams;
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        ASSERT_TRUE(accounts[i].user) << accounts[i].name;
        streams.push_back(std::make_unique<PushReader>(server().port(), accounts[i].user, "abc" + std::to_string(i)));
        const std::string userId = accounts[i].user->getString("userId");
        // Waits up to 200 times 10 ms, about two seconds, for the server to register the stream. A
        // push triggered before that would not reach this account and would look like a missed
        // one.
        for (int wait = 0; wait < 200 && server().pushStreamCountForTesting(userId) == 0; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(server().pushStreamCountForTesting(userId), 1u) << accounts[i].name;
    }
    auto byName = [&](const std::string& name) {
        for (const auto& account : accounts)
            if (account.name == name)
                return account.user;
        return DataItemPtr();
    };
    // Ids are compared as numbers, since as text "999" would come after "1000". An empty
    // collection gives an empty id.
    auto newest = [&](const char* collection) {
        std::string id;
        for (const auto& record : server().recordsForTesting(collection))
            if (id.empty() || std::stoll(record->getString("id")) > std::stoll(id))
                id = record->getString("id");
        return id;
    };
    struct Kind {
        const char* name;
        // Makes the service push; answers the request that opens what was pushed.
        std::function<std::pair<std::string, httplib::Params>()> trigger;
        // These must be names exactly as signInAll gives them. The check walks the accounts and
        // not this set, so a name that matches none of them would go unnoticed.
        std::set<std::string> receivers;
    };
    // The kinds run in this order on one server, and each adds to its records. In no kind is the
    // account that makes the request among the receivers, so a push sent back to its sender is
    // noted as wrong.
    const std::vector<Kind> kinds {
        { "class notice",
            [&] {
                auto reply = call("classgroup/publishNotice",
                    withPair(byName("teacher of 302"),
                        { { "classId", "302" }, { "schoolId", "2001" }, { "content", "明天春游" } }));
                EXPECT_FALSE(reply->hasError()) << reply->message();
                return std::make_pair(
                    std::string("classgroup/getNoticeInfo"), httplib::Params { { "id", newest("notices") } });
            },
            { "headmaster" } },
        { "leave request",
            [&] {
                // The child decides who is reached: it is in class 302, so that class's teacher is
                // expected and the teacher of 301 is not.
                const std::string id = server().submitLeaveForTesting(kChildOf302, "孩子发烧，请假一天。");
                return std::make_pair(std::string("leave/getLeaveInfo"), httplib::Params { { "id", id } });
            },
            { "headmaster", "teacher of 302" } },
        { "chat message",
            [&] {
                auto reply = call("sns/sendMsgToUser",
                    withPair(byName("teacher of 301"), { { "ids", kChenId }, { "content", "下午开会" } }));
                EXPECT_FALSE(reply->hasError()) << reply->message();
                std::string chat;
                // Finds the chat through the stored records: groupType 4 with both user ids
                // somewhere in the JSON text. Should several match, the last one is used.
                for (const auto& record : server().recordsForTesting("chats"))
                    if (record->getInt("groupType") == 4 && record->toJSONString().find(kChenId) != std::string::npos
                        && record->toJSONString().find(kWangId) != std::string::npos)
                        chat = record->getString("id");
                return std::make_pair(std::string("sns/getMsgList"), httplib::Params { { "groupId", chat } });
            },
            { "teacher of 302" } },
        { "course order",
            [&] {
                auto reply = call("order/saveOrder",
                    withPair(byName("teacher of 301"),
                        { { "id", "6501" }, { "userNickName", "王思雨" }, { "userPhone", "13800000002" },
                            { "orderType", "2" }, { "quantity", "1" } }));
                EXPECT_FALSE(reply->hasError()) << reply->message();
                return std::make_pair(std::string("order/getOrderInfo"),
                    httplib::Params { { "id", reply->detailinfo()->getString("id") } });
            },
            { "course provider" } },
        { "class circle comment",
            [&] {
                auto reply = call("comment/addComment",
                    withPair(
                        byName("headmaster"), { { "type", "8" }, { "relatedId", "8104" }, { "content", "真好" } }));
                EXPECT_FALSE(reply->hasError()) << reply->message();
                return std::make_pair(std::string("classgroup/getClassMsgInfo"), httplib::Params { { "id", "8104" } });
            },
            { "teacher of 302" } },
    };
    for (const auto& kind : kinds) {
        // The readers count over the whole test, so arrivals are judged against this snapshot. The
        // headmaster, with 1 line after the notice, must reach at least 2 for the leave request.
        std::vector<int> before;
        for (auto& stream : streams)
            before.push_back(stream->lines());
        auto [openPath, openForm] = kind.trigger();
        auto arrived = [&](std::size_t i) { return streams[i]->lines() > before[i]; };
        // Polls for up to 300 times 10 ms, about three seconds, and stops early once every
        // intended receiver has a new line. Running out of time is not a failure by itself; the
        // loop below notes who was missed.
        for (int wait = 0; wait < 300; ++wait) {
            bool all = true;
            // An account that is not a receiver counts as done at once, so the wait depends on the
            // intended ones alone.
            for (std::size_t i = 0; i < accounts.size(); ++i)
                all = all && (!kind.receivers.contains(accounts[i].name) || arrived(i));
            if (all)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Time for a line meant for nobody else to arrive too.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (std::size_t i = 0; i < accounts.size(); ++i) {
            ++requests_;
            // Read once, so that both checks below judge the same moment even if another line
            // arrives in between.
            const bool received = arrived(i);
            // Asked for every account, but it matters just for those the push reached. An account
            // that may open the record without being told of it, such as the sender, is fine. Five
            // kinds and eight accounts give 40 checks.
            const bool mayOpen = !call(openPath, withPair(accounts[i].user, openForm))->hasError();
            if (received != kind.receivers.contains(accounts[i].name))
                wrong_.push_back(std::string(kind.name) + (received ? " reached " : " missed ") + accounts[i].name);
            if (received && !mayOpen)
                wrong_.push_back(std::string(kind.name) + " reached " + accounts[i].name + ", who may not open it");
        }
    }
    // Destroys the readers here, closing each stream and joining its thread before the results are
    // reported.
    streams.clear();
    report("pushes");
}

// Related-content types the service does not keep are refused to every
// account; feedback posts (type 9) are every account's.
TEST_F(StandinAccessRoadsTest, UnknownCommentTypesAreRefused)
{
    const auto accounts = signInAll();
    // Relies on the demo data holding at least one feedback post; its id is used for the allowed
    // request at the end of each round.
    const std::string feedback = server().recordsForTesting("feedbacks").at(0)->getString("id");
    for (const auto& account : accounts) {
        ASSERT_TRUE(account.user) << account.name;
        // The values cover numbers around the known ones as well as text that is no number. Six
        // types with four operations plus one allowed request make 25 checks an account, or 200
        // for all eight.
        for (const char* type : { "1", "4", "0", "10", "", "x" }) {
            expect(account.name, "comment/addComment",
                withPair(account.user, { { "type", type }, { "relatedId", "6001" }, { "content", "好" } }), false);
            expect(account.name, "praise/addPraise",
                withPair(account.user, { { "type", type }, { "relatedId", "6001" } }), false);
            expect(account.name, "praise/cancelPraise",
                withPair(account.user, { { "type", type }, { "relatedId", "6001" } }), false);
            expect(account.name, "comment/deleteComment",
                withPair(account.user, { { "type", type }, { "relatedId", "6001" }, { "id", "1" } }), false);
        }
        // The counterpart to the refusals: the same account and operation get past the access rule
        // with type 9, so what was refused above was the type and not the account.
        expect(account.name, "praise/addPraise", withPair(account.user, { { "type", "9" }, { "relatedId", feedback } }),
            true);
    }
    report("unknown comment types");
}

} // namespace
