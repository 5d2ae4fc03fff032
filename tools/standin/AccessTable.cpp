#include "AccessTable.h"

#include "DemoSchool.h"
#include "OperationTable.h"

#include "kit/app/NativeApi.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "shared/api/ApiPaths.h"

#include <algorithm>
#include <map>

namespace AccessTable {

namespace {

using Kind = Target::Kind;

constexpr const char* kHeadmasterRole = "4";
constexpr const char* kGateRole = "7";

Target klass(const char* param)
{
    return Target { Kind::Class, param };
}

Target child(const char* param)
{
    return Target { Kind::Child, param };
}

Target record(const char* collection, const char* param = "id")
{
    return Target { Kind::Record, param, collection };
}

Rule anyone(std::string_view path)
{
    return Rule { path, Caller::Anyone };
}

Rule account(std::string_view path)
{
    return Rule { path, Caller::Account };
}

Rule provider(std::string_view path)
{
    return Rule { path, Caller::Provider };
}

Rule staff(std::string_view path, std::vector<Target> targets = {}, bool authorOrManager = false)
{
    return Rule { path, Caller::Staff, Reach::Classes, std::move(targets), authorOrManager };
}

Rule gate(std::string_view path, std::vector<Target> targets = {})
{
    return Rule { path, Caller::Staff, Reach::Gate, std::move(targets) };
}

std::vector<Rule> makeRules()
{
    namespace P = ApiPath;
    return {
        // Sign-in, registration and the device's own reports.
        anyone(P::user::login),
        anyone(P::user::logout),
        anyone(P::user::registerUserInfo),
        anyone(P::user::resetPassword),
        anyone(P::user::savePassword),
        anyone(P::user::sendCode),
        anyone(P::user::sendRegisterCode),
        anyone(P::user::validateCode),
        anyone(P::user::validateImgCode),
        anyone(P::user::getValidateImg),
        anyone(P::util::addRegTarget),
        anyone(P::share::sendAppToFriend),
        anyone(P::upload::getImageUrl),
        anyone("map/reverseGeocode"),
        anyone(NativeApi::kCheckVersionPath),
        anyone(NativeApi::kCrashReportPath),
        anyone(NativeApi::kTrackActivePath),
        // Dictionaries, regions and business circles are everyone's.
        anyone(P::dict::getAssociateDict),
        anyone(P::dict::getBusinessList),
        anyone(P::dict::getCategoryList),
        anyone(P::dict::getRegionList),
        account(P::dict::getDataWithLevel),
        account(P::dict::getDict),
        account(P::dict::getProviderName),
        account(P::dict::getUserIdentity),
        account(P::dict::saveDataAddress),
        // The comment list is read without a session (the client sends none).
        anyone(P::comment::getCommentList),

        // The account's own data.
        account(P::user::accessUserInfo),
        account(P::user::addFeedback),
        account(P::user::addImage),
        account(P::user::changePassword),
        account(P::user::delImage),
        account(P::user::deleteFeedback),
        account(P::user::getFeedbackInfo),
        account(P::user::getFeedbackList),
        account(P::user::getMyFeedbackList),
        account(P::user::getNewFeedbackPushList),
        account(P::user::getOrganAdInfo),
        account(P::user::getUserIdentityInfo),
        account(P::user::getUserIdentityStatus),
        account(P::user::getUserInfo),
        account(P::user::getUserInfoStatus),
        account(P::user::modifyUserInfo),
        account(P::user::replaceImage),
        account(P::user::saveOrganAdInfo),
        account(P::user::saveUserIdentityInfo),
        account(P::user::updateUserInfo),
        account(P::util::delNoDisturbTime),
        account(P::util::getNoDisturbTime),
        account(P::util::newNoDisturbTime),
        account(P::util::setNoDisturbTime),
        account(P::upload::addImage),
        account(P::upload::delImage),
        account(P::upload::delImageUrl),
        account(P::upload::replaceImage),
        account(P::upload::replaceImageUrl),
        account(P::point::getTotalPoint),
        account(P::point::getPointDetail),
        account(P::share::inviteUser),
        account(P::studentinfo::getSchoolList),
        // Friends, groups and chats: the operations keep to the caller's own.
        account(P::group::addFriend),
        account(P::group::addUser),
        account(P::group::createGroup),
        account(P::group::deleteUser),
        account(P::group::getFriendInfo),
        account(P::group::getFriendList),
        account(P::group::getGroupUserList),
        account(P::group::getMyGroupList),
        account(P::group::updateFriendInfo),
        account(P::group::updateGroup),
        account(P::group::updateGroupUser),
        account(P::sns::getChatGroupsMsg),
        account(P::sns::getMass),
        account(P::sns::getMsgHome),
        account(P::sns::getMsgList),
        account(P::sns::getNewMsg),
        account(P::sns::sendMsg),
        account(P::sns::sendMsgToUser),
        // The public square is every user's.
        account(P::square::clickPraise),
        account(P::square::getSquareByUser),
        account(P::square::getSquareList),
        account(P::square::getSquareMsg),
        account(P::square::saveSquare),
        account(P::square::saveSquareComment),
        account(P::course::getCourseInfo),
        // A family orders a course of an institution.
        account(P::order::saveOrder),
        account(P::home::getProviderHomePage),
        // Praise and comments reach what they are about: the operations below
        // are judged by their "type" (see typedRule).
        account(P::comment::addComment),
        account(P::comment::deleteComment),
        account(P::praise::addPraise),
        account(P::praise::cancelPraise),

        // A course provider's console: its own institution's courses, members,
        // orders and insurance.
        provider(P::recruit::changeCourseStatus),
        provider(P::recruit::copyCourse),
        provider(P::recruit::deliverCourse),
        provider(P::recruit::getCourseInfo),
        provider(P::recruit::getCourseList),
        provider(P::recruit::saveOrUpdateCourse),
        provider(P::recruit::updateCourseTitle),
        provider(P::provider::createChildrenInfo),
        provider(P::provider::createRelativeInfo),
        provider(P::provider::createTeacherInfo),
        provider(P::provider::getChildrenInfo),
        provider(P::provider::getChildrenList),
        provider(P::provider::getOtherCourseList),
        provider(P::provider::getRelativeInfo),
        provider(P::provider::getRelativeList),
        provider(P::provider::getTeacherInfo),
        provider(P::provider::getTeacherList),
        provider(P::provider::importChildren),
        provider(P::provider::saveChildrenInfo),
        provider(P::order::getOrderInfo),
        provider(P::order::getOrderList),
        provider(P::order::updateOrderStatus),
        provider(P::insurance::getPolicyList),

        // The school's own content: its news and activities, meal plans,
        // videos and live broadcasts, courseware, classes and children.
        staff(P::activity::getActivcityInfo),
        staff(P::activity::getActivityList),
        staff(P::activity::getClassList),
        staff(P::activity::joinActivity),
        staff(P::activity::saveActivity),
        staff(P::activity::deleteActivity, { record("posts") }, true),
        staff(P::recipe::getRecipeList),
        staff(P::recipe::getRecipeMsgById),
        staff(P::recipe::saveRecipeMsg),
        staff(P::video::getVideoList),
        staff(P::video::getVideoinfo),
        staff(P::video::getLssVideoList),
        staff(P::video::getLssVideoinfo),
        staff(P::video::createLssVideo),
        staff(P::video::deleteLssVideo, { record("lssVideos") }, true),
        staff(P::courseware::downloadCourseware),
        staff(P::courseware::getCoursewareFamousList),
        staff(P::courseware::getCoursewareHomePage),
        staff(P::courseware::getCoursewareInfo),
        staff(P::courseware::getCoursewareList),
        staff(P::courseware::getMyCoursewareList),
        staff(P::studentinfo::getClassList),
        staff(P::studentinfo::getClassListByGrade),
        staff(P::growth::getRelStudentIList),
        staff(P::mornexamina::getMornExaminaData),
        staff(P::mornexamina::getTodayMornInfo),
        // A child's code read at the gate names the child: the gate's staff
        // scan every class.
        gate(P::mornexamina::signInByQR),
        gate(P::mornexamina::qrcodeLeaveSchool),

        // One class's data: its teachers and the headmaster.
        staff(P::classgroup::getActivityListForLeader, { klass("classId") }),
        staff(P::classgroup::getActivityListForManager, { klass("classId") }),
        staff(P::classgroup::getActivityListForParents, { klass("classId") }),
        staff(P::classgroup::getAuthorizeForOrg, { klass("classId") }),
        staff(P::classgroup::saveAuthorize, { klass("classId") }),
        staff(P::classgroup::getClassFriend, { klass("classId") }),
        staff(P::classgroup::getClassMsgList, { klass("classId") }),
        staff(P::classgroup::getMyClassMsgList, { klass("classId") }),
        staff(P::classgroup::getNewClassMsgList, { klass("classId") }),
        staff(P::classgroup::getHomePageUnreadCount, { klass("classId") }),
        staff(P::classgroup::saveClassMsg, { klass("classId") }),
        staff(P::classgroup::getClassMsgInfo, { record("classMsgs") }),
        staff(P::classgroup::deleteClassMsg, { record("classMsgs") }, true),
        staff(P::classgroup::saveClassGroupActivity, { klass("classId") }),
        staff(P::classgroup::getClassActivityInfo, { record("classNews") }),
        staff(P::classgroup::updateClassGroupActivity, { record("classNews") }, true),
        staff(P::classgroup::deleteClassActivity, { record("classNews") }, true),
        staff(P::classgroup::updateRank, { record("classNews") }, true),
        staff(P::classgroup::getNoticeList, { klass("classId") }),
        staff(P::classgroup::publishNotice, { klass("classId") }),
        staff(P::classgroup::getNoticeInfo, { record("notices") }),
        staff(P::classgroup::updateNotice, { record("notices") }, true),
        staff(P::classgroup::republishNotice, { record("notices") }, true),
        staff(P::classgroup::deleteNotice, { record("notices") }, true),
        staff(P::classgroup::getTaskListForManager, { klass("classId") }),
        staff(P::classgroup::getTaskSender, { klass("classId") }),
        staff(P::classgroup::saveTask, { klass("classId") }),
        staff(P::classgroup::getTaskInfo, { record("tasks") }),
        staff(P::classgroup::getTaskListDone, { record("tasks") }),
        staff(P::classgroup::getTaskListUndone, { record("tasks") }),
        staff(P::classgroup::repushTask, { record("tasks") }, true),
        staff(P::classgroup::deleteTask, { record("tasks") }, true),
        staff(P::leave::getLeaveListForOrg, { klass("classId") }),
        staff(P::leave::getLeaveInfo, { record("leaves") }),
        staff(P::leave::approvalLeave, { record("leaves", "ids") }),
        staff(P::growth::getGrowthList, { child("studentId") }),
        staff(P::growth::sendGrowthRecord, { child("studentIds") }),
        staff(P::growth::deleteGrowthRecord, { record("growth") }, true),
        staff(P::studentinfo::getClassInfo, { klass("classId") }),
        staff(P::studentinfo::addStudentInfo, { klass("classId") }),
        staff(P::studentinfo::upgradeClass, { klass("id") }),
        staff(P::studentinfo::deleteClassMember, { klass("classId"), child("studentIds") }),
        staff(P::studentinfo::changeClass, { klass("oldClassId"), child("studentIds") }),
        staff(P::studentinfo::getChildInfo, { child("id") }),
        staff(P::studentinfo::getStudentInfo, { child("id") }),
        staff(P::studentinfo::updateStudentInfo, { child("id") }),

        // The gate and the morning check: the gate's health worker reaches
        // every class.
        gate(P::morncheck::getMornCheckInfo, { klass("classId") }),
        gate(P::morncheck::updateMornCheckInfo, { klass("classId"), child("StudentIds") }),
        gate(P::mornexamina::getMedicineList, { child("studentId") }),
        gate(P::mornexamina::getMornExaminaInfo, { klass("classId") }),
        gate(P::mornexamina::getMornExaminaList, { klass("classId") }),
        gate(P::mornexamina::saveMedRecordByHealth, { klass("classId"), child("studentId") }),
        gate(P::mornexamina::updateFoodTag, { klass("classId"), child("studentIds") }),
        gate(P::mornexamina::updateMornByAdviser, { klass("classId") }),
        gate(P::mornexamina::updateMornByHealth, { klass("classId"), child("studentId") }),
        gate(P::mornexamina::updateMornInfoTag, { klass("classId"), child("studentIds") }),
    };
}

// Praise and comments are about a record of the kind their "type" names: the
// school's news, meal plans, videos, broadcasts and courseware are its staff's,
// a class circle post its class's; feedback posts and anything else every
// account's.
const Rule* typedRule(std::string_view path, const std::string& type)
{
    static const Rule schoolContent = staff("");
    static const Rule classCircleComment = staff("", { record("classMsgs", "relatedId") });
    static const std::vector<std::string_view> typed { ApiPath::comment::addComment, ApiPath::comment::deleteComment,
        ApiPath::praise::addPraise, ApiPath::praise::cancelPraise };
    if (std::find(typed.begin(), typed.end(), path) == typed.end())
        return nullptr;
    if (type == "2" || type == "3" || type == "5" || type == "6" || type == "7")
        return &schoolContent;
    if (type == "8")
        return &classCircleComment;
    return nullptr;
}

std::vector<std::string> idsOf(const std::string& text)
{
    std::vector<std::string> ids;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        if (comma > start)
            ids.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return ids;
}

bool isHeadmaster(const DataItem& user)
{
    return user.getString("roleId") == kHeadmasterRole;
}

// The caller teaches in the class: their own class, or the class lists them.
bool teachesIn(const DataItem& user, const DataItem& klass)
{
    const std::string userId = user.getString("userId");
    if (user.getString("classId") == klass.getString("id") || klass.getString("teacherId") == userId)
        return true;
    auto teachers = klass.getDataItemArray("teachers");
    return teachers && teachers->firstItemMatchesValue(userId, "userId") != nullptr;
}

bool reaches(const Rule& rule, const ApiCall& call, const DataItem& klass)
{
    if (klass.getString("schoolId") != call.school.schoolId())
        return false;
    const DataItem& user = *call.user;
    if (isHeadmaster(user) || teachesIn(user, klass))
        return true;
    return rule.reach == Reach::Gate && user.getString("roleId") == kGateRole;
}

// The class a record belongs to: its own "classId", or its child's class.
std::string classOfRecord(const ApiCall& call, const DataItem& record)
{
    if (std::string classId = record.getString("classId"); !classId.empty())
        return classId;
    if (std::string childId = record.getString("studentId"); !childId.empty()) {
        if (auto found = call.school.children()->firstItemMatchesValue(childId, "id"))
            return found->getString("classId");
    }
    return {};
}

std::string authorOf(const DataItem& record)
{
    std::string author = record.getString("userId");
    return author.empty() ? record.getString("authorId") : author;
}

std::map<std::string, const Rule*, std::less<>> index(const std::vector<Rule>& rules)
{
    std::map<std::string, const Rule*, std::less<>> byPath;
    for (const auto& rule : rules)
        byPath.emplace(std::string(rule.path), &rule);
    return byPath;
}

// The classes the targets name (an unknown child or record names no class and
// is left to the operation, which answers that it does not exist), and the
// first record named.
struct Named {
    std::vector<std::string> classIds;
    DataItemPtr firstRecord;
};

Named namedBy(const Rule& rule, const ApiCall& call)
{
    Named named;
    for (const auto& target : rule.targets) {
        for (const auto& id : idsOf(call.param(target.param))) {
            switch (target.kind) {
            case Kind::Class:
                named.classIds.push_back(id);
                break;
            case Kind::Child:
                if (auto found = call.school.children()->firstItemMatchesValue(id, "id"))
                    named.classIds.push_back(found->getString("classId"));
                break;
            case Kind::Record: {
                auto found = call.school.collection(target.collection)->firstItemMatchesValue(id, "id");
                if (!found)
                    break;
                if (!named.firstRecord)
                    named.firstRecord = found;
                if (std::string classId = classOfRecord(call, *found); !classId.empty())
                    named.classIds.push_back(classId);
                break;
            }
            }
        }
    }
    return named;
}

} // namespace

const std::vector<Rule>& rules()
{
    static const std::vector<Rule> all = makeRules();
    return all;
}

const Rule* ruleFor(std::string_view path)
{
    static const auto byPath = index(rules());
    auto found = byPath.find(path);
    return found == byPath.end() ? nullptr : found->second;
}

std::optional<std::string> refusal(const Rule& given, const ApiCall& call)
{
    const std::string path = call.module + "/" + call.op;
    const Rule& rule = [&]() -> const Rule& {
        const Rule* typed = typedRule(path, call.param("type"));
        return typed ? *typed : given;
    }();
    if (rule.caller == Caller::Anyone || rule.caller == Caller::Account)
        return std::nullopt;
    if (!call.user)
        return std::string(kNoSchool);
    if (rule.caller == Caller::Provider) {
        if (call.user->getString("providerId").empty())
            return std::string(kNotAProvider);
        return std::nullopt;
    }
    if (!call.school.isMember(*call.user))
        return std::string(kNoSchool);
    // The school a request names and a class of no school of the caller's
    // (or of none) are the operation's to answer ("学校信息有误", "班级信息有误").
    const Named named = namedBy(rule, call);
    for (const auto& classId : named.classIds) {
        auto klass = call.school.classById(classId);
        if (klass && !reaches(rule, call, *klass))
            return std::string(kNotYourClass);
    }
    if (rule.authorOrManager && named.firstRecord) {
        const DataItem& record = *named.firstRecord;
        const bool author = authorOf(record) == call.user->getString("userId");
        const bool manager = isHeadmaster(*call.user) || !named.classIds.empty();
        if (!author && !manager)
            return std::string(kNotTheAuthor);
    }
    return std::nullopt;
}

} // namespace AccessTable
