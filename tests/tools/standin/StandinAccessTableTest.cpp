// Every operation the client sends, as every demo account and as an account of
// no school, against the service's access table: each request names the
// other class (一年级(2)班, 陈老师's) or one of its records, the way the client
// names it, and is let through or refused as the table's row says.

#include "StandinFixture.h"

#include "../../shared/api/ApiTestRows.h"

#include "support/EnvironmentTest.h"

#include "standin/AccessTable.h"
#include "standin/OperationTable.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace standin_testing;
using AccessTable::Caller;
using AccessTable::Reach;
using AccessTable::Rule;
using Kind = AccessTable::Target::Kind;

constexpr const char* kNoSchoolPhone = "13912345671";
constexpr const char* kOrgTeacherPhone = "13800000006";
// The class the requests are about, its school, a child of it and its teacher.
constexpr const char* kClass = "302";
constexpr const char* kOtherClass = "301";
constexpr const char* kSchool = "2001";
constexpr const char* kChild = "5006";
constexpr const char* kClassTeacherId = "10003";

struct Account {
    const char* name;
    const char* phone;
    // What the account is, as the test knows it from the demo data.
    bool staff;
    bool provider;
    bool headmaster;
    bool gate;
    bool teachesTheClass;
    std::string userId {};
};

// The client's operation rows are made inside an app environment (some rows
// compute session values); the rows outlive it as plain data.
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

bool isAccessRefusal(const DataResultPtr& reply)
{
    if (!reply->hasError())
        return false;
    if (reply->statusCode() == -2)
        return true;
    for (const char* text :
        { AccessTable::kNoSchool, AccessTable::kNotYourClass, AccessTable::kNotTheAuthor, AccessTable::kNotAProvider })
        if (reply->message() == text)
            return true;
    return false;
}

class StandinAccessTableTest : public StandinTest {
protected:
    std::vector<Account> signInAll()
    {
        std::vector<Account> accounts {
            { "headmaster", kHeadmasterPhone, true, false, true, false, false },
            { "teacher of 301", kTeacherWangPhone, true, false, false, false, false },
            { "teacher of 302", kTeacherChenPhone, true, false, false, false, true },
            { "gate health worker", kNursePhone, true, false, false, true, false },
            { "course provider", kProviderPhone, false, true, false, false, false },
            { "organisation teacher of 303", kOrgTeacherPhone, true, false, false, false, false },
            { "account of no school", kNoSchoolPhone, false, false, false, false, false },
        };
        for (auto& account : accounts) {
            auto user
                = std::string(account.phone) == kNoSchoolPhone ? registerAccount(kNoSchoolPhone) : login(account.phone);
            if (!user)
                continue;
            account.userId = user->getString("userId");
            tokens_[account.userId] = user->getString("userToken");
        }
        return accounts;
    }

    // The id of a record of the collection that belongs to the class (by its
    // own class or its child's), written by the class's teacher where one is.
    std::string recordOfTheClass(const std::string& collection)
    {
        std::string fallback;
        for (const auto& record : server().recordsForTesting(collection)) {
            std::string classId = record->getString("classId");
            if (classId.empty() && record->getString("studentId") == kChild)
                classId = kClass;
            const bool classless = record->getString("classId").empty() && record->getString("studentId").empty();
            if (classId != kClass && !classless)
                continue;
            const std::string author
                = record->getString("userId").empty() ? record->getString("authorId") : record->getString("userId");
            if (author == kClassTeacherId)
                return record->getString("id");
            if (fallback.empty())
                fallback = record->getString("id");
        }
        return fallback;
    }

    // The rule's record (the first Record target), when it has one.
    static const AccessTable::Target* recordTarget(const Rule& rule)
    {
        for (const auto& target : rule.targets)
            if (target.kind == Kind::Record)
                return &target;
        return nullptr;
    }

    // The client's request with the class, child and record of the class in
    // place of the row's placeholders.
    httplib::Params formFor(const api_test::Row& row, const Rule& rule, const Account& account)
    {
        httplib::Params form;
        auto put = [&](const std::string& key, std::string value) { form.emplace(key, std::move(value)); };
        const AccessTable::Target* recorded = recordTarget(rule);
        for (const auto& field : row.fields) {
            if (field.isSession) {
                switch (field.session) {
                case api_test::Session::pair:
                    put("userId", account.userId);
                    put("userToken", tokens_[account.userId]);
                    break;
                case api_test::Session::school:
                    put("schoolId", kSchool);
                    break;
                case api_test::Session::klass:
                    put("classId", kClass);
                    break;
                case api_test::Session::student:
                    put("studentId", kChild);
                    break;
                case api_test::Session::relative:
                    put("relativeFlag", "0");
                    break;
                }
                continue;
            }
            const std::string& key = field.key;
            std::string value = field.value;
            if (key == "classId" || key == "oldClassId")
                value = kClass;
            else if (key == "newClassId")
                value = kOtherClass;
            else if (key == "classList")
                value = std::string(kOtherClass) + "," + kClass;
            else if (key == "schoolId")
                value = kSchool;
            else if (key == "studentId" || key == "studentIds" || key == "StudentIds")
                value = kChild;
            else if (recorded && key == recorded->param)
                value = recordOfTheClass(recorded->collection);
            for (const auto& target : rule.targets) {
                if (key != target.param)
                    continue;
                if (target.kind == Kind::Class)
                    value = kClass;
                if (target.kind == Kind::Child)
                    value = kChild;
            }
            put(key, value);
        }
        return form;
    }

    // Whether the table lets the account through, as the test reads the row.
    bool expectedAllowed(
        const Rule& rule, const Account& account, const std::string& recordId, const httplib::Params& form)
    {
        switch (rule.caller) {
        case Caller::Anyone:
        case Caller::Account:
        case Caller::Registering:
            return true;
        case Caller::Provider:
            return account.provider;
        case Caller::Staff:
            break;
        }
        if (!account.staff)
            return false;
        bool classBound = false;
        // A request that names no class (the session's own) is about the caller's own.
        for (const auto& target : rule.targets)
            classBound = classBound
                || (form.contains(target.param) && (target.kind != Kind::Record || !classlessRecord(target, recordId)));
        // Every class or child a request names, under any key, is one the
        // caller must reach (a school post's class list any of the school's).
        for (const char* key : { "classId", "oldClassId", "studentId", "studentIds", "StudentIds" })
            classBound = classBound || form.contains(key);
        // Moving children to the other class reaches that class too.
        if (form.contains("newClassId") && !account.headmaster)
            return false;
        if (classBound
            && !(account.headmaster || account.teachesTheClass || (rule.reach == Reach::Gate && account.gate)))
            return false;
        if (rule.authorOrManager && !classBound && !recordId.empty()) {
            // A record of no class: its author and the headmaster.
            return account.headmaster || authorOf(*recordTarget(rule), recordId) == account.userId;
        }
        return true;
    }

    bool classlessRecord(const AccessTable::Target& target, const std::string& id)
    {
        for (const auto& record : server().recordsForTesting(target.collection))
            if (record->getString("id") == id)
                return record->getString("classId").empty() && record->getString("studentId").empty();
        return false;
    }

    std::string authorOf(const AccessTable::Target& target, const std::string& id)
    {
        for (const auto& record : server().recordsForTesting(target.collection))
            if (record->getString("id") == id)
                return record->getString("userId").empty() ? record->getString("authorId")
                                                           : record->getString("userId");
        return {};
    }

    DataItemPtr registerAccount(const std::string& phone)
    {
        call("user/sendRegisterCode", { { "phone", phone } });
        auto proof = call(
            "user/validateCode", { { "phone", phone }, { "code", server().smsCodeForTesting(phone).value_or("") } })
                         ->detailinfo();
        auto made = call("user/savePassword",
            { { "phone", phone }, { "userId", proof->getString("userId") },
                { "userToken", proof->getString("userToken") }, { "password", "secret99" } });
        EXPECT_FALSE(made->hasError()) << made->message();
        return made->detailinfo();
    }

    std::map<std::string, std::string> tokens_;
};

TEST_F(StandinAccessTableTest, EveryOperationHasOneRow)
{
    std::set<std::string> served;
    for (const auto& path : OperationTable::standard().paths())
        served.insert(path);
    std::set<std::string> ruled;
    for (const auto& rule : AccessTable::rules()) {
        EXPECT_TRUE(ruled.insert(std::string(rule.path)).second) << "two rows for " << rule.path;
        EXPECT_TRUE(served.contains(std::string(rule.path))) << "a row for an operation not served: " << rule.path;
    }
    for (const auto& path : served)
        EXPECT_TRUE(ruled.contains(path)) << "no access row for " << path;
}

// Each client operation as each account; praise and comments once for each
// kind of record they can be about.
TEST_F(StandinAccessTableTest, EveryOperationAsEveryAccount)
{
    const auto rows = clientRows();
    const auto served = OperationTable::standard();
    std::set<std::string> notServed;
    for (const char* path : OperationTable::notServed())
        notServed.insert(path);

    // Praise and comments by the kind of their record: a school post, a class
    // circle post of the class, a feedback post.
    struct Typed {
        const char* type;
        Rule rule;
        const char* collection;
    };
    const std::vector<Typed> typed {
        { "3", Rule { "", Caller::Staff }, "posts" },
        { "8", Rule { "", Caller::Staff, Reach::Classes, { { Kind::Record, "relatedId", "classMsgs" } } },
            "classMsgs" },
        { "9", Rule { "", Caller::Account }, "feedbacks" },
    };

    int checked = 0;
    std::vector<Account> accounts;
    bool changed = false;
    std::set<std::string> operations;
    std::vector<std::string> wrong;
    for (const auto& row : rows) {
        const auto slash = row.path.find('/');
        if (notServed.contains(row.path) || !served.find(row.path.substr(0, slash), row.path.substr(slash + 1)))
            continue;
        const Rule* rule = AccessTable::ruleFor(row.path);
        ASSERT_TRUE(rule) << row.path;
        const bool byType = std::any_of(row.fields.begin(), row.fields.end(),
                                [](const api_test::F& f) { return !f.isSession && f.key == "relatedId"; })
            && (row.path.starts_with("comment/") || row.path.starts_with("praise/")) && rule->caller == Caller::Account;
        std::vector<std::pair<Rule, std::map<std::string, std::string>>> cases;
        if (byType) {
            for (const auto& kind : typed) {
                cases.push_back(
                    { kind.rule, { { "type", kind.type }, { "relatedId", std::string("@") + kind.collection } } });
            }
        } else {
            cases.push_back({ *rule, {} });
        }
        for (auto& [effective, overrides] : cases) {
            // A fresh school after an operation that may have changed it, so a
            // record one account deleted is in place for the next operation.
            if (accounts.empty() || changed) {
                startServer(StandinOptions());
                tokens_.clear();
                accounts = signInAll();
            }
            for (auto& [key, value] : overrides)
                if (value.starts_with("@"))
                    value = recordOfTheClass(value.substr(1));
            const std::string op = row.path.substr(slash + 1);
            // Operations that remove a record, move a child or class, or end a session.
            changed = op.starts_with("del") || op.starts_with("remove") || op.starts_with("cancel")
                || op == "changeClass" || op == "upgradeClass" || op == "approvalLeave" || op == "logout"
                || op.find("Password") != std::string::npos;
            const AccessTable::Target* recorded = recordTarget(effective);
            std::string recordId;
            if (recorded) {
                auto probe = formFor(row, effective, accounts.front());
                for (const auto& [key, value] : overrides)
                    probe.erase(key), probe.emplace(key, value);
                auto found = probe.find(recorded->param);
                ASSERT_NE(found, probe.end()) << row.path << " names no " << recorded->param;
                recordId = found->second;
                ASSERT_FALSE(recordId.empty()) << row.path << ": no record of the class in " << recorded->collection;
            }
            // Those the table refuses ask first, so a record the others may
            // delete is still there when they ask.
            std::vector<std::pair<const Account*, bool>> order;
            for (const auto& account : accounts)
                order.emplace_back(
                    &account, expectedAllowed(effective, account, recordId, formFor(row, effective, account)));
            std::stable_partition(order.begin(), order.end(), [](const auto& entry) { return !entry.second; });
            for (const auto& [account, allowed] : order) {
                ASSERT_FALSE(account->userId.empty()) << account->name << " signs in";
                auto form = formFor(row, effective, *account);
                for (const auto& [key, value] : overrides) {
                    form.erase(key);
                    form.emplace(key, value);
                }
                if (recorded) {
                    form.erase(recorded->param);
                    form.emplace(recorded->param, recordId);
                }
                auto reply = call(row.path, form);
                ++checked;
                operations.insert(row.path);
                if (isAccessRefusal(reply) == allowed) {
                    wrong.push_back(row.name + " (" + row.path
                        + (overrides.empty() ? "" : " type " + overrides.at("type")) + ") as " + account->name
                        + (allowed ? ": refused \"" + reply->message() + "\""
                                : reply->hasError()
                                ? ": let through, then refused by the operation \"" + reply->message() + "\""
                                : ": let through and served"));
                }
            }
        }
    }
    for (const auto& line : wrong)
        ADD_FAILURE() << line;
    std::printf("access table: %zu operations, %d requests (operations x accounts), %zu wrong\n", operations.size(),
        checked, wrong.size());
    EXPECT_GT(operations.size(), 150u);
}

} // namespace
