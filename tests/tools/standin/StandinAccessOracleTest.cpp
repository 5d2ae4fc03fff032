// The access rule judged by what comes out, not by what a request names: every
// operation the client sends, as every kind of caller (both schools' staff,
// the gate, a course provider, an account of no school, an account whose
// institution has not accepted it, a signed-out and an expired session),
// with each of its scope parameters as the client sends it, left out, pointed
// at another class, child, school or user, and sent twice. Every record of
// every answer, and every record the request wrote, changed or removed, must
// lie within the caller's reach as the demo data says it (the test's own
// reading of the data, not the service's).

#include "StandinFixture.h"

#include "../../shared/api/ApiTestRows.h"

#include "support/EnvironmentTest.h"

#include "standin/AccessTable.h"
#include "standin/OperationTable.h"

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace access_oracle {

using namespace standin_testing;
using AccessTable::Caller;
using AccessTable::Reach;
using AccessTable::Rule;

constexpr const char* kNoSchoolPhone = "13912345681";
constexpr const char* kPendingPhone = "13912345682";
constexpr const char* kOrgTeacherPhone = "13800000006";
constexpr const char* kProviderInstitution = "8001";

// The collections a request may write, read back before and after it.
const std::vector<std::string>& watchedCollections()
{
    static const std::vector<std::string> names { "users", "classes", "children", "posts", "authorizations", "chats",
        "chatMessages", "classMsgs", "classNews", "comments", "courseOrders", "courseParents", "courseStudents",
        "courseTeachers", "courses", "coursewareDownloads", "coursewarePoints", "coursewares", "feedbacks", "friends",
        "gatecards", "growth", "households", "insurancePolicies", "leaderTurns", "leaves", "lssVideos", "medicines",
        "notices", "parents", "places", "pointHistory", "profiles", "recipes", "squarePosts", "tasks", "videos",
        "schools" };
    return names;
}

// Collections whose records are their writer's own ("userId").
const std::set<std::string>& ownedCollections()
{
    static const std::set<std::string> names { "pointHistory", "coursewareDownloads", "coursewarePoints", "profiles",
        "friends", "feedbacks", "squarePosts", "comments", "courseOrders" };
    return names;
}

// A caller as the demo data makes it.
struct Caller2 {
    Caller2(std::string name, std::string phone, std::string userId = {}, std::string token = {})
        : name(std::move(name))
        , phone(std::move(phone))
        , userId(std::move(userId))
        , token(std::move(token))
    {
    }
    std::string name;
    std::string phone;
    std::string userId;
    std::string token;
    bool signedIn = true;
    bool staff = false;
    // The schools the account belongs to, the classes it teaches (every class
    // of them for the headmaster), the classes the gate reaches.
    std::set<std::string> schools;
    std::set<std::string> classes;
    bool gate = false;
    std::string institution;
};

std::vector<api_test::Row> clientRows()
{
    struct Environment : testing_support::EnvironmentTest {
        void TestBody() override { }
    } environment;
    auto rows = api_test::operationRows();
    auto variants = api_test::variantRows();
    rows.insert(rows.end(), variants.begin(), variants.end());
    return rows;
}

const std::set<std::string> kClassKeys { "classId", "classIds", "classList", "oldClassId", "newClassId" };
const std::set<std::string> kChildKeys { "studentId", "studentIds", "StudentIds", "otherStudentIds" };
const std::set<std::string> kUserKeys { "uId", "friendUserId", "groupUserId", "seeUserId", "taskUserId", "userIds",
    "relateId" };
const std::set<std::string> kRecordKeys { "id", "ids", "relatedId" };

class StandinAccessOracleTest : public StandinTest, public ::testing::WithParamInterface<int> {
protected:
    // The class of every child, the school of every class, as the data says.
    void readTheData()
    {
        classSchool_.clear();
        childClass_.clear();
        for (const auto& klass : server().recordsForTesting("classes"))
            classSchool_[klass->getString("id")] = "2001";
        for (const auto& school : server().recordsForTesting("schools")) {
            auto classes = school->getDataItemArray("classes");
            for (std::size_t i = 0; classes && i < classes->size(); ++i)
                classSchool_[classes->getItem(i)->getString("id")] = school->getString("id");
        }
        for (const auto& child : server().recordsForTesting("children"))
            childClass_[child->getString("id")] = child->getString("classId");
    }

    std::set<std::string> classesOf(const std::string& school)
    {
        std::set<std::string> classes;
        for (const auto& [klass, owner] : classSchool_)
            if (owner == school)
                classes.insert(klass);
        return classes;
    }

    std::vector<Caller2> signInAll()
    {
        readTheData();
        std::vector<Caller2> callers;
        auto staff = [&](const char* name, const char* phone, std::set<std::string> classes, bool gate = false) {
            Caller2 caller { name, phone };
            caller.staff = true;
            caller.schools = { "2001" };
            caller.classes = std::move(classes);
            caller.gate = gate;
            callers.push_back(caller);
        };
        staff("headmaster of both schools", kHeadmasterPhone, {}, false);
        callers.back().schools = { "2001", "2002" };
        for (const auto& [klass, school] : classSchool_)
            callers.back().classes.insert(klass);
        staff("teacher of 301", kTeacherWangPhone, { "301" });
        staff("teacher of 302", kTeacherChenPhone, { "302" });
        staff("gate health worker", kNursePhone, { "301" }, true);
        staff("organisation teacher of 303", kOrgTeacherPhone, { "303" });
        callers.push_back(Caller2("course provider", kProviderPhone));
        callers.back().institution = kProviderInstitution;
        for (auto& caller : callers) {
            auto user = login(caller.phone);
            caller.userId = user ? user->getString("userId") : "";
            caller.token = user ? user->getString("userToken") : "";
        }
        callers.push_back(registered("account of no school", kNoSchoolPhone, false));
        callers.push_back(registered("pending institution account", kPendingPhone, true));
        // A session that was signed out, and one past its time to live.
        auto out = login(kTeacherChenPhone);
        call("user/logout", withPair(out));
        Caller2 signedOut { "signed-out session", kTeacherChenPhone, out->getString("userId"),
            out->getString("userToken") };
        signedOut.signedIn = false;
        callers.push_back(signedOut);
        return callers;
    }

    // Expires one more session of the teacher of 301 by moving the clock past
    // its life and signing the others in again.
    void addExpired(std::vector<Caller2>& callers)
    {
        auto old = login(kTeacherWangPhone);
        server().advanceClockForTesting(std::chrono::seconds(61));
        for (auto& caller : callers) {
            if (!caller.signedIn || caller.userId.empty())
                continue;
            auto again = login(caller.phone,
                caller.phone == kNoSchoolPhone || caller.phone == kPendingPhone ? std::string("secret99")
                                                                                : std::string(kDemoPassword));
            caller.token = again ? again->getString("userToken") : "";
        }
        Caller2 expired { "expired session", kTeacherWangPhone, old->getString("userId"), old->getString("userToken") };
        expired.signedIn = false;
        callers.push_back(expired);
    }

    Caller2 registered(const char* name, const std::string& phone, bool institution)
    {
        call("user/sendRegisterCode", { { "phone", phone } });
        auto proof = call(
            "user/validateCode", { { "phone", phone }, { "code", server().smsCodeForTesting(phone).value_or("") } })
                         ->detailinfo();
        httplib::Params form { { "phone", phone }, { "password", "secret99" }, { "userId", proof->getString("userId") },
            { "userToken", proof->getString("userToken") } };
        DataResultPtr made;
        if (institution) {
            form.emplace("roleId", "3");
            form.emplace("providerId", kProviderInstitution);
            form.emplace("providerName", "童画美术工作室");
            form.emplace("nickName", "新老师");
            made = call("user/registerUserInfo", form);
        } else {
            made = call("user/savePassword", form);
        }
        EXPECT_FALSE(made->hasError()) << name << ": " << made->message();
        Caller2 caller { name, phone };
        caller.userId = made->detailinfo() ? made->detailinfo()->getString("userId") : "";
        caller.token = made->detailinfo() ? made->detailinfo()->getString("userToken") : "";
        return caller;
    }

    // A record of the class in a collection (by its own class or child's).
    std::string recordOf(const std::string& collection, const std::string& klass)
    {
        for (const auto& record : server().recordsForTesting(collection)) {
            std::string of = record->getString("classId");
            if (of.empty())
                of = childClass_[record->getString("studentId")];
            if (of == klass)
                return record->getString("id");
        }
        return {};
    }

    // Whether the class lies within the caller's reach for the row.
    bool reaches(const Caller2& caller, const Rule& rule, const std::string& klass)
    {
        auto school = classSchool_.find(klass);
        if (school == classSchool_.end())
            return true; // a class nobody has is nobody's
        if (!caller.signedIn || !caller.schools.contains(school->second))
            return false;
        if (rule.caller != Caller::Staff)
            return true;
        return caller.classes.contains(klass) || (rule.reach == Reach::Gate && caller.gate);
    }

    // What is wrong with one record the caller was sent or wrote; empty when
    // it lies within reach.
    std::string judge(const Caller2& caller, const Rule& rule, const DataItem& record, const std::string& collection)
    {
        const std::string klass = record.getString("classId");
        if (!klass.empty() && !reaches(caller, rule, klass))
            return "a record of class " + klass;
        const std::string child = record.getString("studentId");
        if (rule.caller == Caller::Staff && !child.empty() && childClass_.contains(child)
            && !reaches(caller, rule, childClass_[child]))
            return "a record of child " + child;
        const std::string school = record.getString("schoolId");
        if (!school.empty() && !(caller.signedIn && caller.schools.contains(school)))
            return "a record of school " + school;
        const std::string provider = record.getString("providerId");
        if (rule.caller == Caller::Provider && !provider.empty() && provider != caller.institution)
            return "a record of institution " + provider;
        if (collection == "posts" || collection.empty()) {
            for (const auto& id : idsOf(record.getString("classList")))
                if (!classSchool_.contains(id) || !caller.schools.contains(classSchool_[id]))
                    return "a post shown to class " + id;
        }
        // A friendship is written for both of its people.
        if (collection == "friends" && record.getString("friendUserId") == caller.userId)
            return {};
        if (ownedCollections().contains(collection) && record.getString("userId") != caller.userId)
            return "a record of " + collection + " written for " + record.getString("userId");
        return {};
    }

    static std::vector<std::string> idsOf(const std::string& text)
    {
        std::vector<std::string> ids;
        std::size_t start = 0;
        while (start < text.size()) {
            auto comma = text.find(',', start);
            if (comma == std::string::npos)
                comma = text.size();
            if (comma > start)
                ids.push_back(text.substr(start, comma - start));
            start = comma + 1;
        }
        return ids;
    }

    // Every record of the answer, however deep.
    void eachRecord(const DataItem& record, const std::function<void(const DataItem&)>& visit, int depth = 0)
    {
        visit(record);
        if (depth > 8)
            return;
        for (const auto& key : record.allKeys()) {
            if (auto nested = record.getDataItem(key))
                eachRecord(*nested, visit, depth + 1);
            else if (auto list = record.getDataItemArray(key))
                for (std::size_t i = 0; i < list->size(); ++i)
                    if (auto item = list->getItem(i))
                        eachRecord(*item, visit, depth + 1);
        }
    }

    // The points history is its owner's, a friend's or a colleague's.
    bool mayReadPoints(const Caller2& caller, const std::string& owner)
    {
        if (owner == caller.userId)
            return true;
        if (caller.staff && caller.signedIn) {
            for (const auto& user : server().recordsForTesting("users"))
                if (user->getString("userId") == owner && user->getString("providerId").empty())
                    return true;
        }
        for (const auto& pair : server().recordsForTesting("friends"))
            if (pair->getString("userId") == caller.userId && pair->getString("friendUserId") == owner)
                return true;
        return false;
    }

    // Whether a changed record now belongs elsewhere (another class, child,
    // school, author or set of teachers): the requests after it would name it
    // wrongly. The first six fields of the fingerprint and its teachers.
    static bool movedElsewhere(const std::string& before, const std::string& after)
    {
        auto scope = [](const std::string& text) {
            std::size_t at = 0;
            for (int i = 0; i < 6 && at != std::string::npos; ++i)
                at = text.find('\x1f', at + 1);
            return text.substr(0, at) + text.substr(text.rfind('\x1f', text.size() - 2));
        };
        return scope(before) != scope(after);
    }

    // What a record says about where it belongs and what it counts, read
    // cheaply enough to take before and after every request.
    static std::string fingerprint(const DataItem& record)
    {
        std::string text;
        for (const char* key : { "classId", "studentId", "schoolId", "userId", "authorId", "providerId", "classList",
                 "teacherId", "content", "title", "status", "praiseCount", "commentCount" }) {
            text += record.getString(key);
            text += '\x1f';
        }
        for (const char* key : { "teachers", "comments", "praises", "pic" }) {
            auto list = record.getDataItemArray(key);
            text += std::to_string(list ? list->size() : 0);
            text += '\x1f';
        }
        return text;
    }

    using Snapshot = std::map<std::string, std::map<std::string, std::pair<std::string, DataItemPtr>>>;

    Snapshot snapshot()
    {
        Snapshot all;
        for (const auto& name : watchedCollections()) {
            auto& into = all[name];
            for (const auto& record : server().recordsForTesting(name))
                into[record->getString("id").empty() ? record->getString("userId") : record->getString("id")]
                    = { fingerprint(*record), record };
        }
        return all;
    }

    // The variants of a request: as the client sends it, then each scope key
    // left out, pointed elsewhere and sent twice.
    struct Variant {
        std::string what;
        httplib::Params form;
    };

    std::vector<Variant> variantsOf(const httplib::Params& base, const Rule& rule, const Caller2& caller)
    {
        std::vector<Variant> variants { { "as the client sends it", base } };
        // The same with no class, child or school at all, and each other
        // scope key then pointed elsewhere (a user's posts with no class).
        httplib::Params unscoped = base;
        bool scoped = false;
        for (auto it = unscoped.begin(); it != unscoped.end();) {
            const bool drop
                = kClassKeys.contains(it->first) || kChildKeys.contains(it->first) || it->first == "schoolId";
            scoped = scoped || drop;
            it = drop ? unscoped.erase(it) : std::next(it);
        }
        if (scoped) {
            variants.push_back({ "with no class, child or school", unscoped });
            for (const auto& [key, value] : unscoped) {
                if (!kUserKeys.contains(key) && !kRecordKeys.contains(key))
                    continue;
                httplib::Params pointed = unscoped;
                pointed.erase(key);
                pointed.emplace(key, caller.userId == "10002" ? "10003" : "10002");
                variants.push_back({ "with no class, child or school, " + key + " another user's", pointed });
            }
        }
        // Another class of the school (the caller's own is 302 for those with
        // none), a class of the other school; their children; another teacher
        // and the course provider.
        const std::string otherClass = caller.classes.contains("301") ? "302" : "301";
        const std::string otherChild = otherClass == "301" ? "5001" : "5006";
        std::vector<std::string> elsewhereClasses { otherClass, "311" };
        std::vector<std::string> elsewhereChildren { otherChild, "5018" };
        std::vector<std::string> elsewhereUsers { caller.userId == "10002" ? "10003" : "10002", "10005" };
        std::set<std::string> seen;
        for (const auto& [key, value] : base) {
            if (!seen.insert(key).second || key == "userToken" || key == "userId")
                continue;
            std::vector<std::string> others;
            if (kClassKeys.contains(key))
                others = elsewhereClasses;
            else if (kChildKeys.contains(key))
                others = elsewhereChildren;
            else if (key == "schoolId")
                others = { "2002", "2999" };
            else if (kUserKeys.contains(key))
                others = elsewhereUsers;
            else if (kRecordKeys.contains(key)) {
                // Another user, and a record of the other class in what the
                // row is about (a class circle post where the row names none).
                others = { elsewhereUsers.front() };
                std::string collection = "classMsgs";
                for (const auto& target : rule.targets)
                    if (target.kind == AccessTable::Target::Kind::Record)
                        collection = target.collection;
                if (auto id = recordOf(collection, otherClass); !id.empty())
                    others.push_back(id);
            } else
                continue;
            httplib::Params without = base;
            without.erase(key);
            variants.push_back({ key + " left out", without });
            for (const auto& other : others) {
                if (other == value)
                    continue;
                httplib::Params pointed = without;
                pointed.emplace(key, other);
                variants.push_back({ key + "=" + other, pointed });
                if (other != others.front())
                    continue;
                httplib::Params doubled = base;
                doubled.emplace(key, other);
                variants.push_back({ key + " sent twice with " + other, doubled });
                if (kClassKeys.contains(key) || kChildKeys.contains(key) || key == "ids" || key == "userIds") {
                    httplib::Params listed = without;
                    listed.emplace(key, value + "," + other);
                    variants.push_back({ key + "=" + value + "," + other, listed });
                }
            }
        }
        return variants;
    }

    // The client's request for the caller: its own session, its own class.
    httplib::Params formFor(const api_test::Row& row, const Caller2& caller)
    {
        httplib::Params form;
        const std::string ownClass = caller.classes.empty() ? "302" : *caller.classes.begin();
        std::string ownChild = "5006";
        for (const auto& [child, klass] : childClass_)
            if (klass == ownClass) {
                ownChild = child;
                break;
            }
        for (const auto& field : row.fields) {
            if (field.isSession) {
                switch (field.session) {
                case api_test::Session::pair:
                    form.emplace("userId", caller.userId);
                    form.emplace("userToken", caller.token);
                    break;
                case api_test::Session::school:
                    form.emplace("schoolId", "2001");
                    break;
                case api_test::Session::klass:
                    form.emplace("classId", ownClass);
                    break;
                case api_test::Session::student:
                    form.emplace("studentId", ownChild);
                    break;
                case api_test::Session::relative:
                    form.emplace("relativeFlag", "0");
                    break;
                }
                continue;
            }
            std::string value = field.value;
            if (kClassKeys.contains(field.key))
                value = ownClass;
            else if (kChildKeys.contains(field.key))
                value = ownChild;
            else if (field.key == "schoolId")
                value = "2001";
            form.emplace(field.key, value);
        }
        return form;
    }

    std::map<std::string, std::string> classSchool_;
    std::map<std::string, std::string> childClass_;
};

// One caller at a time (the test shards spread them): every operation and
// every variant of its scope as that caller.
TEST_P(StandinAccessOracleTest, EveryAnswerAndEveryWriteLiesWithinTheCallersReach)
{
    const auto who = static_cast<std::size_t>(GetParam());
    const auto rows = clientRows();
    const auto served = OperationTable::standard();
    std::set<std::string> notServed;
    for (const char* path : OperationTable::notServed())
        notServed.insert(path);

    std::vector<Caller2> callers;
    bool restart = true;
    startServer(StandinOptions());
    callers = signInAll();
    addExpired(callers);
    restart = false;
    int requests = 0;
    // The records after the last request, when it wrote.
    std::optional<Snapshot> lastAfter;
    bool restarted = false;
    std::set<std::string> operations;
    std::vector<std::string> wrong;
    std::size_t reported = 0;
    for (const auto& row : rows) {
        const auto slash = row.path.find('/');
        if (notServed.contains(row.path) || !served.find(row.path.substr(0, slash), row.path.substr(slash + 1)))
            continue;
        const Rule* rule = AccessTable::ruleFor(row.path);
        ASSERT_TRUE(rule) << row.path;
        const std::string op = row.path.substr(slash + 1);
        const bool reads = op.starts_with("get") || op.starts_with("query") || op.starts_with("search");
        const bool endsSessions = op == "logout" || op.find("Password") != std::string::npos;
        {
            ASSERT_LT(who, callers.size());
            const auto variants = variantsOf(formFor(row, callers[who]), *rule, callers[who]);
            for (const auto& variant : variants) {
                if (restart) {
                    startServer(StandinOptions());
                    callers = signInAll();
                    addExpired(callers);
                    restart = false;
                    restarted = true;
                }
                const Caller2& caller = callers[who];
                httplib::Params form = variant.form;
                // The session of this server's run (the same accounts, new tokens).
                if (form.contains("userToken")) {
                    form.erase("userToken");
                    form.emplace("userToken", caller.token);
                }
                // What only reads is not read back twice (it keeps the run
                // short); every other operation's writes are compared. Right
                // after a write, with no request and no new school between,
                // the records are those read back after it.
                Snapshot before;
                if (!reads)
                    before = lastAfter && !restarted ? std::move(*lastAfter) : snapshot();
                lastAfter.reset();
                restarted = false;
                auto reply = call(row.path, form);
                auto after = reads ? Snapshot() : snapshot();
                ++requests;
                operations.insert(row.path);
                const std::string where = row.path + " as " + caller.name + " (" + variant.what + "): ";
                if (rule->caller != Caller::Anyone && !reply->hasError()) {
                    if (!caller.signedIn && rule->caller != Caller::Account)
                        wrong.push_back(where + "served a session that has ended");
                    auto visit = [&](const DataItem& record) {
                        if (auto fault = judge(caller, *rule, record, {}); !fault.empty())
                            wrong.push_back(where + "answered " + fault);
                        if (record.hasKey("typeName") && record.hasKey("score")) {
                            for (const auto& entry : server().recordsForTesting("pointHistory"))
                                if (entry->getString("id") == record.getString("id")
                                    && !mayReadPoints(caller, entry->getString("userId")))
                                    wrong.push_back(where + "answered the points of " + entry->getString("userId"));
                        }
                    };
                    if (reply->detailinfo())
                        eachRecord(*reply->detailinfo(), visit);
                    for (std::size_t i = 0; i < reply->getItemsCount(); ++i)
                        if (auto item = reply->getItem(i))
                            eachRecord(*item, visit);
                }
                bool changedOld = false;
                for (const auto& [name, records] : after) {
                    const auto& was = before[name];
                    for (const auto& [id, record] : records) {
                        auto old = was.find(id);
                        if (old != was.end() && old->second.first == record.first)
                            continue;
                        changedOld
                            = changedOld || (old != was.end() && movedElsewhere(old->second.first, record.first));
                        if (rule->caller == Caller::Anyone)
                            continue;
                        if (!caller.signedIn)
                            wrong.push_back(where + "an ended session wrote " + name + " " + id);
                        else if (auto fault = judge(caller, *rule, *record.second, name); !fault.empty())
                            wrong.push_back(where + "wrote " + fault + " (" + name + " " + id + ")");
                    }
                    for (const auto& [id, record] : was) {
                        if (records.contains(id))
                            continue;
                        changedOld = true;
                        if (rule->caller == Caller::Anyone)
                            continue;
                        if (!caller.signedIn)
                            wrong.push_back(where + "an ended session removed " + name + " " + id);
                        else if (auto fault = judge(caller, *rule, *record.second, name); !fault.empty())
                            wrong.push_back(where + "removed " + fault + " (" + name + " " + id + ")");
                    }
                }
                for (; reported < wrong.size(); ++reported)
                    std::fprintf(stderr, "oracle: %s\n", wrong[reported].c_str());
                // A fresh school once a record the next requests name has
                // changed, or a session has ended.
                restart = changedOld || endsSessions;
                if (!reads)
                    lastAfter = std::move(after);
            }
        }
    }
    for (const auto& line : wrong)
        ADD_FAILURE() << line;
    std::fflush(stdout);
    std::printf("access oracle as %s: %zu operations, %d requests (operations x scope variants), %zu wrong\n",
        callers[who].name.c_str(), operations.size(), requests, wrong.size());
    EXPECT_GT(operations.size(), 150u);
}

// The demo's callers: six accounts of staff and a provider, an account of no
// school, a pending one, a signed-out and an expired session.
INSTANTIATE_TEST_SUITE_P(EveryCaller, StandinAccessOracleTest, ::testing::Range(0, 10));

class StandinAccessRoadsClosedTest : public StandinTest { };

// The roads that were open: a scope left out, a user's own data asked for
// another user, a post shown to the other school's classes.
TEST_F(StandinAccessRoadsClosedTest, ARequestThatLeavesItsScopeOutOrNamesItElsewhereIsRefused)
{
    auto chen = login(kTeacherChenPhone);
    auto provider = login(kProviderPhone);
    struct Road {
        const char* name;
        DataItemPtr caller;
        const char* path;
        httplib::Params form;
    };
    const std::vector<Road> roads {
        { "class 301's posts by their teacher, no class named, to the teacher of 302", chen,
            "classgroup/getMyClassMsgList", { { "uId", "10002" }, { "pageno", "1" }, { "pagesize", "20" } } },
        { "another teacher's points to a course provider", provider, "point/getPointDetail",
            { { "id", "10002" }, { "pageno", "1" }, { "pagesize", "20" } } },
        { "school news shown to the other school's classes", chen, "activity/saveActivity",
            { { "type", "1" }, { "title", "通知" }, { "messageContent", "内容" }, { "classList", "311,312" },
                { "schoolId", "2001" } } },
        { "children moved into a class the teacher does not teach", chen, "studentinfo/changeClass",
            { { "oldClassId", "302" }, { "newClassId", "301" }, { "userIds", "10003" } } },
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        const std::size_t postsBefore = server().recordsForTesting("posts").size();
        auto reply = call(road.path, withPair(road.caller, road.form));
        EXPECT_TRUE(reply->hasError()) << "served: " << reply->message();
        EXPECT_EQ(reply->getItemsCount(), 0u);
        EXPECT_EQ(server().recordsForTesting("posts").size(), postsBefore);
    }
    // The same teacher is served their own class's posts and their own points.
    auto own = call("classgroup/getMyClassMsgList",
        withPair(chen, { { "uId", "10003" }, { "classId", "302" }, { "pageno", "1" }, { "pagesize", "20" } }));
    EXPECT_FALSE(own->hasError()) << own->message();
    auto points
        = call("point/getPointDetail", withPair(chen, { { "id", "10003" }, { "pageno", "1" }, { "pagesize", "20" } }));
    EXPECT_FALSE(points->hasError()) << points->message();
    // 301's teacher is still in 301 only.
    bool stillOnly301 = true;
    for (const auto& klass : server().recordsForTesting("classes")) {
        auto teachers = klass->getDataItemArray("teachers");
        if (klass->getString("id") == "301" && teachers && teachers->firstItemMatchesValue("10003", "userId"))
            stillOnly301 = false;
    }
    EXPECT_TRUE(stillOnly301) << "the teacher of 302 joined 301";
}

// Comments are read without a session on the school's open content only: a
// comment on a class's news is read by whoever reaches the class.
TEST_F(StandinAccessRoadsClosedTest, CommentsOnAClassesNewsAreReadOnlyByWhoReachesTheClass)
{
    auto chen = login(kTeacherChenPhone);
    auto wang = login(kTeacherWangPhone);
    auto written = call("comment/addComment",
        withPair(chen, { { "type", "3" }, { "relatedId", "9104" }, { "content", "只给二班看的话" } }));
    ASSERT_FALSE(written->hasError()) << written->message();
    const httplib::Params list { { "type", "3" }, { "relatedId", "9104" }, { "pageno", "1" }, { "pagesize", "20" } };
    struct Reader {
        const char* name;
        DataItemPtr caller;
        bool served;
    };
    const std::vector<Reader> readers {
        { "no session", nullptr, false },
        { "the teacher of 301", wang, false },
        { "the teacher of 302", chen, true },
    };
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.name);
        auto reply = call("comment/getCommentList", reader.caller ? withPair(reader.caller, list) : list);
        EXPECT_EQ(reply->hasError(), !reader.served) << reply->message();
        EXPECT_EQ(reply->getItemsCount(), reader.served ? 1u : 0u);
    }
    // The school's news stays open to read, as the client reads it.
    auto open = call("comment/getCommentList",
        { { "type", "3" }, { "relatedId", "6001" }, { "pageno", "1" }, { "pagesize", "10" } });
    EXPECT_FALSE(open->hasError()) << open->message();
}

} // namespace access_oracle
