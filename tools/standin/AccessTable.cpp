#include "AccessTable.h"

#include "DemoSchool.h"
#include "OperationTable.h"

#include "kit/app/NativeApi.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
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

Rule registering(std::string_view path)
{
    return Rule { path, Caller::Registering };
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
        anyone(P::map::reverseGeocode),
        anyone(NativeApi::kCheckVersionPath),
        anyone(NativeApi::kCrashReportPath),
        anyone(NativeApi::kTrackActivePath),
        // Dictionaries, regions and business circles are everyone's.
        anyone(P::dict::getAssociateDict),
        anyone(P::dict::getBusinessList),
        anyone(P::dict::getCategoryList),
        anyone(P::dict::getRegionList),
        registering(P::dict::getDataWithLevel),
        registering(P::dict::getDict),
        registering(P::dict::getProviderName),
        registering(P::dict::getUserIdentity),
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
// school's news and activities (or a class's news, which share the type),
// meal plans, videos, broadcasts and courseware are its staff's, a class
// circle post its class's, a feedback post every account's. A type the
// service does not know is about nothing it keeps, and is refused.
const Rule* typedRule(std::string_view path, const std::string& type)
{
    static const Rule schoolContent = staff("");
    static const Rule schoolOrClassNews = staff("", { record("classNews", "relatedId") });
    static const Rule classCircleComment = staff("", { record("classMsgs", "relatedId") });
    static const Rule everyones = account("");
    static const Rule unknown = Rule { "", Caller::Staff, Reach::Classes, {}, false, true };
    static const std::vector<std::string_view> typed { ApiPath::comment::addComment, ApiPath::comment::deleteComment,
        ApiPath::praise::addPraise, ApiPath::praise::cancelPraise };
    if (std::find(typed.begin(), typed.end(), path) == typed.end())
        return nullptr;
    if (type == "3")
        return &schoolOrClassNews;
    if (type == "2" || type == "5" || type == "6" || type == "7")
        return &schoolContent;
    if (type == "8")
        return &classCircleComment;
    if (type == "9")
        return &everyones;
    return &unknown;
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

// What a request is about, as the rule's targets name it.
struct Named {
    // The classes reached (of whatever school).
    std::vector<DataItemPtr> classes;
    // A child or record that exists but belongs to no class of any school:
    // it is nobody's to reach.
    bool orphan = false;
    DataItemPtr firstRecord;
};

// The class of a child by its id: nullptr with `orphan` set when the child
// exists in no class of any school; nullptr alone when there is no such child
// (the operation answers that).
DataItemPtr classOfChild(DemoSchool& school, const std::string& childId, bool& orphan)
{
    auto child = school.children()->firstItemMatchesValue(childId, "id");
    if (!child)
        return nullptr;
    auto klass = school.classOfAnySchool(child->getString("classId"));
    orphan = orphan || !klass;
    return klass;
}

Named namedBy(const Rule& rule, DemoSchool& school, const DataItem& params)
{
    Named named;
    auto add = [&](const DataItemPtr& klass) {
        if (klass)
            named.classes.push_back(klass);
    };
    for (const auto& target : rule.targets) {
        for (const auto& id : idsOf(params.getString(target.param))) {
            switch (target.kind) {
            case Kind::Class:
                // An unknown class is left to the operation ("班级信息有误").
                add(school.classOfAnySchool(id));
                break;
            case Kind::Child:
                add(classOfChild(school, id, named.orphan));
                break;
            case Kind::Record: {
                auto found = school.collection(target.collection)->firstItemMatchesValue(id, "id");
                if (!found)
                    break;
                if (!named.firstRecord)
                    named.firstRecord = found;
                if (std::string classId = found->getString("classId"); !classId.empty()) {
                    auto klass = school.classOfAnySchool(classId);
                    named.orphan = named.orphan || !klass;
                    add(klass);
                } else if (std::string childId = found->getString("studentId"); !childId.empty()) {
                    add(classOfChild(school, childId, named.orphan));
                } else if (std::string schoolId = found->getString("schoolId");
                           !schoolId.empty() && schoolId != school.schoolId()) {
                    // A record of another school, kept without a class.
                    named.orphan = true;
                }
                break;
            }
            }
        }
    }
    return named;
}

// Parameters that name a class, a child or a school, whatever the operation:
// every one a request carries is checked, named in the row or not, so a
// scope cannot slip past the rule under a name the row does not read.
constexpr const char* kClassKeys[] = { "classId", "classIds", "classList", "oldClassId", "newClassId" };
// Lists of classes a record is shown to, kept on the record as sent: an
// unknown class there is refused (nothing answers it later).
constexpr const char* kClassListKeys[] = { "classIds", "classList" };
constexpr const char* kChildKeys[] = { "studentId", "studentIds", "StudentIds", "otherStudentIds" };
// A school post's "classList" names the classes of the school it is shown
// in: any class of the caller's school.
constexpr const char* kSchoolPostClasses = "classList";

bool isOneOf(std::string_view key, const auto& keys)
{
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

std::optional<std::string> namedScopeRefusal(
    const Rule& rule, DemoSchool& school, const DataItem& user, const DataItem& params)
{
    const std::string schoolId = params.getString("schoolId");
    if (!schoolId.empty() && !school.belongsTo(user, schoolId))
        return std::string(kNotYourSchool);
    for (const char* key : kClassKeys) {
        for (const auto& id : idsOf(params.getString(key))) {
            auto klass = school.classOfAnySchool(id);
            if (!klass) {
                // A single unknown class is the operation's to answer ("班级信息有误").
                if (isOneOf(key, kClassListKeys))
                    return std::string(kNotYourClass);
                continue;
            }
            if (!school.belongsTo(user, school.schoolOfClass(*klass)))
                return std::string(kNotYourClass);
            if (std::string_view(key) != kSchoolPostClasses && !reachesClass(school, user, *klass, rule.reach))
                return std::string(kNotYourClass);
        }
    }
    for (const char* key : kChildKeys) {
        for (const auto& id : idsOf(params.getString(key))) {
            bool orphan = false;
            auto klass = classOfChild(school, id, orphan);
            if (orphan || (klass && !reachesClass(school, user, *klass, rule.reach)))
                return std::string(kNotYourClass);
        }
    }
    return std::nullopt;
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

std::optional<std::string> decide(const Rule& given, DemoSchool& school, const DataItem* user, const DataItem& params);

// Comments are read without a session where what they are about is the
// school's open content (its videos, courseware and school news); comments on
// a class's news, a class circle post or a feedback post are read as they are
// written: by whoever reaches what they are about.
std::optional<std::string> commentListRefusal(DemoSchool& school, const DataItem* user, const DataItem& params)
{
    const std::string type = params.getString("type");
    const Rule* written = typedRule(ApiPath::comment::addComment, type);
    if (!written || written->unknownContent)
        return std::nullopt;
    const bool closed
        = type == "8" || type == "9" || (type == "3" && !namedBy(*written, school, params).classes.empty());
    if (!closed)
        return std::nullopt;
    return decide(*written, school, user, params);
}

std::optional<std::string> decide(const Rule& given, DemoSchool& school, const DataItem* user, const DataItem& params)
{
    if (given.path == ApiPath::comment::getCommentList)
        return commentListRefusal(school, user, params);
    const Rule& rule = [&]() -> const Rule& {
        const Rule* typed = typedRule(given.path, params.getString("type"));
        return typed ? *typed : given;
    }();
    if (rule.unknownContent)
        return std::string(kUnknownContent);
    if (rule.caller == Caller::Anyone || rule.caller == Caller::Account || rule.caller == Caller::Registering)
        return std::nullopt;
    if (!user)
        return std::string(kNoSchool);
    if (rule.caller == Caller::Provider) {
        if (school.institutionOf(*user).empty())
            return std::string(kNotAProvider);
        return std::nullopt;
    }
    if (!school.isMember(*user))
        return std::string(kNoSchool);
    if (auto refused = namedScopeRefusal(rule, school, *user, params))
        return refused;
    // A class no school holds is the operation's to answer ("班级信息有误");
    // a class, child or record of a school the caller does not belong to is
    // refused like any other class they do not reach.
    const Named named = namedBy(rule, school, params);
    if (named.orphan)
        return std::string(kNotYourClass);
    for (const auto& klass : named.classes) {
        if (!reachesClass(school, *user, *klass, rule.reach))
            return std::string(kNotYourClass);
    }
    if (rule.authorOrManager && named.firstRecord) {
        const DataItem& record = *named.firstRecord;
        const bool author = authorOf(record) == user->getString("userId");
        const bool manager = isHeadmaster(*user) || !named.classes.empty();
        if (!author && !manager)
            return std::string(kNotTheAuthor);
    }
    return std::nullopt;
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

std::optional<std::string> refusal(const Rule& rule, const ApiCall& call)
{
    static const DataItemPtr none = DataItem::create();
    return decide(rule, call.school, call.user.get(), call.params ? *call.params : *none);
}

std::optional<std::string> refusal(
    std::string_view path, DemoSchool& school, const DataItem* user, const DataItem& params)
{
    const Rule* rule = ruleFor(path);
    if (!rule)
        return std::string(kUnknownContent);
    return decide(*rule, school, user, params);
}

namespace {

constexpr int kMaxAnswerDepth = 6;

// Walks the records of an answer, each checked by where it belongs.
class AnswerCheck {
public:
    AnswerCheck(const Rule& rule, DemoSchool& school, const DataItem& user)
        : rule_(rule)
        , school_(school)
        , user_(user)
    {
    }

    std::optional<std::string> item(const DataItem& record, int depth)
    {
        if (auto refused = own(record))
            return refused;
        if (depth >= kMaxAnswerDepth)
            return std::nullopt;
        for (const auto& key : record.allKeys()) {
            if (auto nested = record.getDataItem(key)) {
                if (auto refused = item(*nested, depth + 1))
                    return refused;
            } else if (auto list = record.getDataItemArray(key)) {
                if (auto refused = items(*list, depth + 1))
                    return refused;
            }
        }
        return std::nullopt;
    }

    std::optional<std::string> items(const DataItemArray& list, int depth)
    {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (auto record = list.getItem(i)) {
                if (auto refused = item(*record, depth))
                    return refused;
            }
        }
        return std::nullopt;
    }

private:
    // The school's staff see the classes they reach; any other account what
    // belongs to a school of theirs.
    bool reaches(const DataItem& klass)
    {
        if (rule_.caller == Caller::Staff)
            return reachesClass(school_, user_, klass, rule_.reach);
        return school_.belongsTo(user_, school_.schoolOfClass(klass));
    }

    std::optional<std::string> own(const DataItem& record)
    {
        const std::string schoolId = record.getString("schoolId");
        if (!schoolId.empty() && !school_.belongsTo(user_, schoolId))
            return std::string(kNotYourSchool);
        if (auto klass = school_.classOfAnySchool(record.getString("classId")); klass && !reaches(*klass))
            return std::string(kNotYourClass);
        if (rule_.caller == Caller::Staff && record.hasKey("studentId")) {
            bool orphan = false;
            auto klass = classOfChild(school_, record.getString("studentId"), orphan);
            if (orphan || (klass && !reaches(*klass)))
                return std::string(kNotYourClass);
        }
        if (rule_.caller == Caller::Provider) {
            const std::string providerId = record.getString("providerId");
            if (!providerId.empty() && providerId != school_.institutionOf(user_))
                return std::string(kNotAProvider);
        }
        return std::nullopt;
    }

    const Rule& rule_;
    DemoSchool& school_;
    const DataItem& user_;
};

} // namespace

std::optional<std::string> answerRefusal(const Rule& rule, const ApiCall& call, const DataResult& reply)
{
    // What anyone may call answers what anyone may read (sign-in,
    // registration, dictionaries, the open comment list).
    if (rule.caller == Caller::Anyone || reply.hasError())
        return std::nullopt;
    // A registration proof reads only the dictionaries of the wizard: no
    // record of a school, class or institution is among them.
    if (rule.caller == Caller::Registering && !call.user)
        return std::nullopt;
    if (!call.user)
        return std::string(kNoSchool);
    const Rule& effective = [&]() -> const Rule& {
        const Rule* typed = typedRule(rule.path, call.params ? call.params->getString("type") : std::string());
        return typed ? *typed : rule;
    }();
    AnswerCheck check(effective, call.school, *call.user);
    if (const auto& detail = reply.detailinfo()) {
        if (auto refused = check.item(*detail, 0))
            return refused;
    }
    if (const auto& list = reply.items())
        return check.items(*list, 0);
    return std::nullopt;
}

bool reachesClass(DemoSchool& school, const DataItem& user, const DataItem& klass, Reach reach)
{
    if (!school.belongsTo(user, school.schoolOfClass(klass)))
        return false;
    if (isHeadmaster(user) || teachesIn(user, klass))
        return true;
    return reach == Reach::Gate && user.getString("roleId") == kGateRole;
}

} // namespace AccessTable
