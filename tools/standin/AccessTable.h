#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DataItem;
class DataResult;
class DemoSchool;
struct ApiCall;

// Who may call each operation of the service, beside the session check of the
// operation table: for every operation that reads or changes the school's data,
// the school, the classes and the author it reaches. The service decides this
// before an operation runs, so an operation cannot forget it; the operations
// keep their own finer checks (a task of the school, a record that exists).
namespace AccessTable {

// Whom the operation serves at all.
enum class Caller {
    // Anyone, signed in or not (sign-in, registration, dictionaries, regions).
    Anyone,
    // Any signed-in account, on its own data or on data every user may see
    // (its profile, friends, chats, the public square, its uploads).
    Account,
    // A member of the school's staff: an account with no school and a course
    // provider's account are refused.
    Staff,
    // A course provider's account, on its own institution's records.
    Provider,
    // Any signed-in account, or a person registering with the proof pair of
    // their checked phone: what registration reads before the account
    // exists (the institutions, the dictionaries).
    Registering,
};

// How far a member of staff reaches in the classes a request names.
enum class Reach {
    // The headmaster every class of the school; anyone else the classes they
    // teach (their own class, or a class that lists them among its teachers).
    Classes,
    // As Classes, and the gate's health worker every class too (the morning
    // check, medicines, the leave-school scan, meals).
    Gate,
};

// Where a request names what it is about.
struct Target {
    enum class Kind {
        // A class id (or a comma-separated list of them).
        Class,
        // A child's id (or a list): the child's class is the one reached.
        Child,
        // A record of a collection by its id (or a list): the record's class
        // (its "classId", or its child's class) is the one reached.
        Record,
    };
    Kind kind;
    const char* param;
    const char* collection = nullptr;
};

struct Rule {
    std::string_view path;
    Caller caller;
    Reach reach = Reach::Classes;
    std::vector<Target> targets {};
    // Changing or deleting the record of the first Record target: its author
    // only, or the headmaster, or a teacher of its class.
    bool authorOrManager = false;
    // About a kind of record the service does not keep: refused.
    bool unknownContent = false;
};

// The refusal texts, so callers and tests tell an access refusal from others.
inline constexpr const char* kNoSchool = "您还没有加入学校";
inline constexpr const char* kNotYourClass = "您没有该班级的权限";
inline constexpr const char* kNotYourSchool = "学校信息有误";
inline constexpr const char* kNotTheAuthor = "只有发布者或班级老师可以修改";
inline constexpr const char* kNotAProvider = "只有机构账号可以管理课程";
inline constexpr const char* kUnknownContent = "不支持的内容类型";

// Every operation's rule, one row per path of the operation table.
const std::vector<Rule>& rules();
const Rule* ruleFor(std::string_view path);

// Whether the call's user may make the call; nullopt when they may, else the
// refusal text. The session itself is checked before (the relogin reply).
std::optional<std::string> refusal(const Rule& rule, const ApiCall& call);
// The same decision for a user and the parameters of a request to the path,
// for what the service does on its own (whom it pushes a record to); a path
// without a row is refused.
std::optional<std::string> refusal(
    std::string_view path, DemoSchool& school, const DataItem* user, const DataItem& params);
// Whether every record the operation answered is within the caller's reach:
// a record of a class (its "classId", or its child's "studentId") only of a
// class the caller reaches as the row's reach says, a record of a school
// ("schoolId") only of the caller's school, an institution's ("providerId")
// only its own accounts'. nullopt when it is, else the refusal text; the
// service then sends the refusal in place of the answer.
std::optional<std::string> answerRefusal(const Rule& rule, const ApiCall& call, const DataResult& reply);
// Whether the user reaches the class (of any school) as a request of that
// reach naming it would: a list of classes lists only those.
bool reachesClass(DemoSchool& school, const DataItem& user, const DataItem& klass, Reach reach);

} // namespace AccessTable
