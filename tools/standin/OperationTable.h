#pragma once

#include "kit/data/model/DataValue.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class DemoSchool;
class SessionStore;
class PushHub;
class SmsCodeStore;
struct StandinOptions;

// A file part of a multipart request.
struct UploadedFile {
    std::string name;
    std::string filename;
    std::string contentType;
    std::string bytes;
};

// One request as the operations see it.
struct ApiCall {
    std::string module;
    std::string op;
    // The common query, then the form (URL-encoded body or multipart text
    // parts); a form value wins over a query value of the same name.
    DataItemPtr params;
    std::vector<UploadedFile> files;
    // The session's user (the stored record) for operations that need one;
    // for the others the user of a valid pair when one was sent, else nullptr.
    DataItemPtr user;
    DemoSchool& school;
    SessionStore& sessions;
    const StandinOptions& options;
    // The SMS codes, phone proofs and picture codes handed out so far.
    SmsCodeStore& codes;
    // The push streams of signed-in devices; nullptr where nothing is pushed.
    PushHub* push = nullptr;

    std::string param(std::string_view key) const;
    int intParam(std::string_view key, int fallback = 0) const;
    const UploadedFile* file(std::string_view name) const;
};

// The fixed table from "module/op" to the code that answers it.
class OperationTable {
public:
    // Open operations answer anyone; session operations answer only a valid
    // "userId" and "userToken" pair and give the relogin reply otherwise;
    // school operations answer a session of the school's staff only;
    // registering operations (what registration reads before the account
    // exists) answer a session or the proof pair of a phone being registered.
    enum class Access { Open, Session, School, Registering };
    using Handler = std::function<DataResultPtr(ApiCall&)>;
    struct Operation {
        Access access;
        Handler handler;
    };

    // The table of every operation the stand-in serves, one server module
    // after the other.
    static OperationTable standard();
    // The client's operations the stand-in does not answer yet (it gives them
    // the unknown-operation envelope). The list shrinks as pages are built.
    static const std::vector<const char*>& notServed();

    void add(const std::string& path, Access access, Handler handler);
    const Operation* find(std::string_view module, std::string_view op) const;
    std::vector<std::string> paths() const;

private:
    std::map<std::string, Operation, std::less<>> operations_;
};

// The server modules, one file each, each adding its operations to the table.
void addAccountOperations(OperationTable& table);
void addActivityOperations(OperationTable& table);
void addClassGroupOperations(OperationTable& table);
void addClassGroupHomeOperations(OperationTable& table);
void addClassCircleOperations(OperationTable& table);
void addClassNewsOperations(OperationTable& table);
void addCommentOperations(OperationTable& table);
void addCourseProviderOperations(OperationTable& table);
void addCourseMemberOperations(OperationTable& table);
void addInsuranceOperations(OperationTable& table);
void addGroupChatOperations(OperationTable& table);
void addCourseWizardOperations(OperationTable& table);
void addContactOperations(OperationTable& table);
void addCoursewareOperations(OperationTable& table);
void addDictOperations(OperationTable& table);
void addFeedbackOperations(OperationTable& table);
void addGrowthOperations(OperationTable& table);
void addHomeOperations(OperationTable& table);
void addLeaveOperations(OperationTable& table);
void addMorncheckOperations(OperationTable& table);
void addMornexaminaOperations(OperationTable& table);
void addPlaceOperations(OperationTable& table);
void addPointOperations(OperationTable& table);
void addPraiseOperations(OperationTable& table);
void addProfileOperations(OperationTable& table);
void addRecipeOperations(OperationTable& table);
void addRegionOperations(OperationTable& table);
void addShareOperations(OperationTable& table);
void addSnsOperations(OperationTable& table);
void addSquareOperations(OperationTable& table);
void addTaskOperations(OperationTable& table);
void addStudentinfoOperations(OperationTable& table);
void addUploadOperations(OperationTable& table);
void addUserOperations(OperationTable& table);
void addUtilOperations(OperationTable& table);
void addVideoOperations(OperationTable& table);
